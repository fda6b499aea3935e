/*
 * Turns the "data" object of a checkout reply into a Receipt and shows it in a dialog.
 * Receipt::read looks up every field defensively: a missing key, a null or a wrong kind gives an
 * empty text or a hidden row, never an error. When a Document is passed, amounts come out as the
 * server wrote them. fbrReportingOn() decides whether the fiscal number and QR code are read.
 * ReceiptDialog builds its content column inside a scroll area that fills the dialog, reports its
 * height for a given width from that column, and opens as a navigator overlay whose id its "New
 * Sale" button later closes.
 */
#include "view/screens/pos/pos_receipt.h"

#include "core/theme/app_theme.h"
#include "core/utils/color_resources.h"
#include "core/utils/settings_keys.h"
#include "data/controller/dashboard/dashboard_controller.h"
#include "tk/json.h"
#include "tk/navigator.h"
#include "tk/registry.h"
#include "tk/settings_store.h"
#include "tk/translations.h"
#include "tk/widgets/guarded_svg_picture.h"
#include "tk/widgets/icons.h"
#include "view/components/look.h"
#include "view/components/snackbar/custom_snackbar.h"
#include "view/screens/pos/pos_amounts.h"
#include "view/screens/pos/pos_button.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace bj = boost::json;

namespace pos {

namespace {

const QColor kGreen(0x16, 0xA3, 0x4A);
const QColor kLightGreen(0x4A, 0xDE, 0x80);
const QColor kFbrFill(0x14, 0x53, 0x2D);
const QColor kFbrBorder(0x16, 0x65, 0x34);
const QColor kGrey(0x9E, 0x9E, 0x9E);
const QColor kLightGrey(0xBD, 0xBD, 0xBD);

// A rounded panel in a fill and a border of its own.
class Panel : public QWidget {
public:
    Panel(const QColor &fill, const QColor &border) : m_fill(fill), m_border(border) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(m_border, 1));
        p.setBrush(m_fill);
        // The half-pixel inset keeps the 1-pixel border on whole pixels inside the widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    }

private:
    QColor m_fill;
    QColor m_border;
};

// Plain text format, so text taken from the reply is never rendered as rich text.
QLabel *label(const QString &name, const QString &text, const QColor &color, int size, QFont::Weight weight)
{
    auto *l = new QLabel;
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    l->setText(text);
    look::setTextStyle(l, color, size, weight);
    return l;
}

} // namespace

Receipt Receipt::read(const bj::value &data, bool fbrReporting, const tk::json::Document *sent)
{
    // A non-object `data` gives a null `o`; every lookup below checks for it before use.
    const bj::object *o = data.if_object();
    // Without a Document, the value's own text form is used (1500.0 rather than the sent 1500.00).
    const auto asSent = [sent](const bj::value &v) { return sent ? sent->sentText(v) : tk::json::textForm(v); };
    Receipt r;
    // "display_id" wins when present; otherwise a missing "invoice_id" still yields "#".
    if (const auto display = textAt(o, "display_id"))
        r.invoiceText = *display;
    else
        r.invoiceText = QLatin1Char('#') + textAt(o, "invoice_id").value_or(QString());
    const bj::value *paid = o ? o->if_contains("amount_paid") : nullptr;
    // A missing or null amount shows as empty text after the currency.
    r.amountPaid = paid && !paid->is_null() ? asSent(*paid) : QString();
    const bj::value *change = o ? o->if_contains("change_return") : nullptr;
    // A number, or a text that holds one; anything else counts 0.
    const auto changeAmount = decimalOf(change);
    // The change row appears only for an amount above zero; 0, a negative number, or anything
    // decimalOf cannot read hides it and leaves changeReturn empty.
    r.showsChange = changeAmount && isPositive(*changeAmount);
    r.changeReturn = r.showsChange ? asSent(*change) : QString();
    // With reporting off, usin stays empty and qrSvg stays unset, so the dialog builds no FBR box.
    if (!fbrReporting)
        return r;
    r.usin = textAt(o, "fbr_invoice_number").value_or(QString());
    const bj::value *slip = o ? o->if_contains("thermal_slip") : nullptr;
    // The QR code is looked for only under "thermal_slip" → "fbr", and only when both levels are
    // objects.
    const bj::value *fbr = slip && slip->is_object() ? slip->get_object().if_contains("fbr") : nullptr;
    if (fbr && fbr->is_object()) {
        // Only text that starts with "<svg" after trimming is kept; anything else means no QR is
        // drawn.
        if (const auto svg = textAt(&fbr->get_object(), "qr_svg"); svg && svg->trimmed().startsWith(QLatin1String("<svg")))
            r.qrSvg = *svg;
    }
    return r;
}

bool fbrReportingOn(const tk::SettingsStore *store)
{
    auto &registry = tk::registry();
    // A registered controller decides on its own, even when its flag is off; the stored key is
    // read only when no controller is registered.
    if (registry.isRegistered<DashboardController>()) {
        const DashboardController *controller = registry.find<DashboardController>();
        return controller && controller->fbrEnabled;
    }
    // A null store or a missing key counts as off.
    return store && store->getBool(SettingsKeys::fbrEnabled).value_or(false);
}

ReceiptDialog::ReceiptDialog(const Receipt &receipt, const QString &currency, QWidget *parent)
    : QWidget(parent), m_receipt(receipt)
{
    setObjectName(QStringLiteral("posReceiptDialog"));
    setAccessibleName(tk::tr("Sale Completed!"));
    setProperty("overlayMaxWidth", maxWidth);
    setProperty("overlayMargin", 24);

    // The content widget has no parent until setWidget(), after which the scroll area owns it.
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("posReceiptContent"));
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(24, 26, 24, 22);
    column->setSpacing(0);

    auto *check = new tk::IconLabel(QStringLiteral("check_circle"), kGreen, 60);
    check->setObjectName(QStringLiteral("posReceiptCheck"));
    column->addWidget(check, 0, Qt::AlignHCenter);
    column->addSpacing(12);
    auto *title = label(QStringLiteral("posReceiptTitle"), tk::tr("Sale Completed!"), Qt::white, 20, QFont::Bold);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    column->addSpacing(6);
    auto *invoice = label(QStringLiteral("posReceiptInvoice"), tk::tr("Invoice") + QLatin1Char(' ') + m_receipt.invoiceText,
                          kLightGrey, 14, QFont::Normal);
    invoice->setAlignment(Qt::AlignCenter);
    invoice->setWordWrap(true);
    column->addWidget(invoice);
    column->addSpacing(18);

    // The FBR box, and therefore the QR code, appears only when a fiscal number was read.
    if (!m_receipt.usin.isEmpty()) {
        column->addWidget(buildFbrBox());
        column->addSpacing(14);
    }
    column->addWidget(buildTotals(currency));
    column->addSpacing(20);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    auto *copy = new PosButton(QStringLiteral("posReceiptCopyButton"), tk::tr("Copy ID"),
                               QStringLiteral("content_copy"), ColorResources::gold, Qt::black,
                               PosButton::Look::Outlined, 44);
    auto *next = new PosButton(QStringLiteral("posReceiptNewSaleButton"), tk::tr("New Sale"), QString(),
                               ColorResources::gold, Qt::black, PosButton::Look::Filled, 44);
    connect(copy, &QAbstractButton::clicked, this, [this] {
        // The copied text is invoiceText exactly as shown, so "#42" is copied with its "#".
        QGuiApplication::clipboard()->setText(m_receipt.invoiceText);
        CustomSnackBar::success({tk::tr("Invoice ID copied to clipboard!")});
    });
    // m_overlayId is 0 until show() stores the navigator's id.
    connect(next, &QAbstractButton::clicked, this, [this] { tk::nav().closeOverlay(m_overlayId); });
    buttons->addWidget(copy, 1);
    buttons->addWidget(next, 1);
    column->addLayout(buttons);
    // Enter on an opened receipt starts the next sale.
    setFocusProxy(next);

    // The scroll area sits outside any layout; resizeEvent() sizes it to the whole dialog.
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("posReceiptScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_content->setAutoFillBackground(false);
    m_scroll->setWidget(m_content);
}

QWidget *ReceiptDialog::buildFbrBox()
{
    QColor fill = kFbrFill;
    // The fill is drawn at a quarter opacity over the dialog's own background.
    fill.setAlphaF(0.25f);
    auto *box = new Panel(fill, kFbrBorder);
    box->setObjectName(QStringLiteral("posReceiptFbrBox"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(14, 12, 14, 14);
    column->setSpacing(8);
    auto *heading = new QHBoxLayout;
    heading->setSpacing(8);
    heading->addStretch(1);
    heading->addWidget(new tk::IconLabel(QStringLiteral("verified"), kLightGreen, 18));
    heading->addWidget(label(QStringLiteral("posReceiptFbrTitle"), tk::tr("FBR Tier-1 Verified"), kLightGreen,
                             13, QFont::Bold));
    heading->addStretch(1);
    column->addLayout(heading);
    auto *usin = label(QStringLiteral("posReceiptUsin"), tk::tr("USIN:") + QLatin1Char(' ') + m_receipt.usin, Qt::white, 13,
                       QFont::Medium);
    usin->setAlignment(Qt::AlignCenter);
    usin->setWordWrap(true);
    // The fiscal number can be selected with mouse or keyboard and takes focus, so it can be
    // copied.
    usin->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    usin->setFocusPolicy(Qt::StrongFocus);
    column->addWidget(usin);
    if (m_receipt.qrSvg) {
        auto *qr = new tk::GuardedSvgPicture(QSize(qrSize, qrSize));
        qr->setObjectName(QStringLiteral("posReceiptQr"));
        qr->setAccessibleName(tk::tr("FBR QR code"));
        qr->setSvg(*m_receipt.qrSvg);
        column->addSpacing(2);
        column->addWidget(qr, 0, Qt::AlignHCenter);
    }
    return box;
}

QWidget *ReceiptDialog::buildTotals(const QString &currency)
{
    // The totals panel always holds the charged amount and adds the change row only when
    // showsChange is set.
    auto *box = new Panel(QColor(0x22, 0x22, 0x22), QColor(0x2E, 0x2E, 0x2E));
    box->setObjectName(QStringLiteral("posReceiptTotals"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(8);
    auto row = [column](QLabel *caption, QLabel *value) {
        auto *line = new QHBoxLayout;
        line->addWidget(caption);
        line->addStretch(1);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        line->addWidget(value);
        column->addLayout(line);
    };
    row(label(QStringLiteral("posReceiptChargedCaption"), tk::tr("Total Charged:"), kGrey, 13, QFont::Normal),
        label(QStringLiteral("posReceiptCharged"), currency + QLatin1Char(' ') + m_receipt.amountPaid, Qt::white, 15,
              QFont::Bold));
    if (m_receipt.showsChange)
        row(label(QStringLiteral("posReceiptChangeCaption"), tk::tr("Change Returned:"), kLightGreen, 13,
                  QFont::Normal),
            label(QStringLiteral("posReceiptChange"), currency + QLatin1Char(' ') + m_receipt.changeReturn, kLightGreen,
                  15, QFont::Bold));
    return box;
}

int ReceiptDialog::show()
{
    m_overlayId = tk::nav().showOverlay(tk::OverlayKind::Dialog, this);
    return m_overlayId;
}

int ReceiptDialog::heightForWidth(int width) const
{
    // The height comes from the content column at that width, so taller content than the overlay
    // allows scrolls inside m_scroll.
    return m_content->layout()->totalHeightForWidth(width);
}

QSize ReceiptDialog::sizeHint() const
{
    // The preferred size is the full maxWidth and the content height at that width.
    return {maxWidth, heightForWidth(maxWidth)};
}

void ReceiptDialog::resizeEvent(QResizeEvent *)
{
    m_scroll->setGeometry(rect());
}

void ReceiptDialog::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x2E, 0x2E, 0x2E), 1));
    p.setBrush(QColor(0x1A, 0x1A, 0x1A));
    // Draws the dialog's rounded card under the transparent scroll area and content.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
}

} // namespace pos
