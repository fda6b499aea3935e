#pragma once
// The receipt of a completed sale: what the checkout reply's "data" says, read so that no
// value of any kind can fail it (the sale is billed by then), and the dialog that shows it.

#include <QString>
#include <QWidget>
#include <boost/json/value.hpp>
#include <optional>

class QScrollArea;
namespace tk {
class SettingsStore;
namespace json {
class Document;
}
} // namespace tk

namespace pos {

class PosButton;

struct Receipt {
    QString invoiceText;   // "display_id", or "#" + the text of "invoice_id"
    QString usin;          // the FBR fiscal number; "" when FBR reporting is off or none came
    std::optional<QString> qrSvg; // the QR code's SVG text as sent, when FBR reporting is on
    QString amountPaid;    // as sent ("" when missing)
    QString changeReturn;  // as sent
    bool showsChange = false; // "change_return" is a number (or its text) above 0

    // `sent`, the reply `data` is part of, gives the amounts as the server wrote them (1500.00,
    // where the number's text form is 1500.0).
    static Receipt read(const boost::json::value &data, bool fbrReporting, const tk::json::Document *sent = nullptr);
};

// FBR reporting is on by the registered DashboardController's flag, even when that is off and
// the stored key is on; without one, by the stored "fbr_enabled_key" (missing: off).
bool fbrReportingOn(const tk::SettingsStore *store);

class ReceiptDialog : public QWidget {
    Q_OBJECT
public:
    ReceiptDialog(const Receipt &receipt, const QString &currency, QWidget *parent = nullptr);

    const Receipt &receipt() const { return m_receipt; }
    // Shows the dialog over the window (a tap outside closes it) and gives its overlay id.
    int show();
    int overlayId() const { return m_overlayId; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

    static constexpr int maxWidth = 460;
    static constexpr int qrSize = 110;

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;

private:
    QWidget *buildFbrBox();
    QWidget *buildTotals(const QString &currency);

    Receipt m_receipt;
    QWidget *m_content;
    QScrollArea *m_scroll;
    int m_overlayId = 0;
};

} // namespace pos
