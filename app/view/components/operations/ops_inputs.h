#pragma once
// The inputs of the operations forms: text fields and drop-downs in the forms' look (filled
// 0xFF2A2A2A, a 0xFF3A3A3A border, white text, grey labels) and the date box that opens the
// date picker (CalendarDialog) on its form's first and last date.

#include "view/components/custom_drop_down_text_field.h"
#include "view/components/custom_text_field.h"

#include <QAbstractButton>
#include <QDate>
#include <QLabel>
#include <optional>
#include <qcoro/qcorotask.h>

namespace ops {

inline const QColor kInputFill{0x2A, 0x2A, 0x2A};
inline const QColor kInputBorder{0x3A, 0x3A, 0x3A};
inline const QColor kMenuFill{0x22, 0x22, 0x22};

// `label` is translated by the field; `options` may set anything else.
CustomTextField *textField(const QString &objectName, const QString &label, CustomTextField::Options options = {});
CustomDropDownTextField *dropDown(const QString &objectName, const QString &hint,
                                  std::function<void(const QVariant &)> onChanged);

// A plain-text label whose text is also its accessible name.
QLabel *label(const QString &objectName, const QString &text, const QColor &color, int pixelSize,
              QFont::Weight weight = QFont::Normal);
// Sets a label's text and accessible name together.
void setLabelText(QLabel *label, const QString &text);
// A thin line across a sheet (0xFF333333).
QWidget *hairline();

// "yyyy-MM-dd", the form the server reads dates in.
QString dateText(const QDate &date);

} // namespace ops

// A box across the form: `prefix` + the date as "yyyy-MM-dd", a gold calendar icon at its end.
// A press (or Enter / Space) opens the date picker on the days from `first` to `last`; a picked
// date replaces the shown one.
class OpsDateBox : public QAbstractButton {
    Q_OBJECT
public:
    OpsDateBox(const QString &prefix, const QDate &date, const QDate &first, const QDate &last,
               QWidget *parent = nullptr);

    QDate date() const { return m_date; }
    void setDate(const QDate &date);
    QString shownText() const;
    QSize sizeHint() const override;

signals:
    void dateChanged(const QDate &date);

protected:
    void paintEvent(QPaintEvent *) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QCoro::Task<> choose();

    QString m_prefix;
    QDate m_date;
    QDate m_first;
    QDate m_last;
    bool m_choosing = false;
};
