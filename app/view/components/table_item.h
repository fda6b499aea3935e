#pragma once
// One line item of an invoice, estimate or proposal: the title over "<currency><rate> x
// <quantity> <unit>" at the start, "<currency><total>" at the end. The texts are shown as
// the server sent them (no translation); an absent currency counts as "".

#include <QWidget>

namespace tk {
class ElidedLabel;
}
class QLabel;

class TableItem : public QWidget {
    Q_OBJECT
public:
    TableItem(const QString &title, const QString &quantity, const QString &unitType, const QString &rate,
              const QString &total, const QString &currency = QString(), QWidget *parent = nullptr);

    void setValues(const QString &title, const QString &quantity, const QString &unitType, const QString &rate,
                   const QString &total, const QString &currency = QString());

    QString titleText() const;
    QString rateText() const;
    QString totalText() const;

private:
    void restyle();

    tk::ElidedLabel *m_title;
    tk::ElidedLabel *m_rate;
    QLabel *m_total;
};
