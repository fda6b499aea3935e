/*
 * Lays out one priced line. On the start side, an elided title sits over an elided rate line; at
 * the end, a total label is aligned to the trailing edge. setValues composes all three texts from
 * the raw strings and can be called again to reuse the row. restyle reapplies fonts and colours
 * from the current theme, and the *Text getters return the composed label texts.
 */
#include "view/components/table_item.h"

#include "core/theme/app_theme.h"
#include "tk/widgets/elided_label.h"
#include "view/components/look.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TableItem::TableItem(const QString &title, const QString &quantity, const QString &unitType, const QString &rate,
                     const QString &total, const QString &currency, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("tableItem"));
    // The labels are created empty; setValues at the end of the constructor fills every one, so
    // the texts are composed in one place.
    m_title = new tk::ElidedLabel(QString(), 2, this);
    m_title->setObjectName(QStringLiteral("tableItemTitle"));
    m_rate = new tk::ElidedLabel(QString(), 1, this);
    m_rate->setObjectName(QStringLiteral("tableItemRate"));
    m_total = new QLabel(this);
    m_total->setObjectName(QStringLiteral("tableItemTotal"));
    // Plain text, so a server value containing markup characters is shown literally.
    m_total->setTextFormat(Qt::PlainText);
    m_total->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);

    auto *start = new QVBoxLayout;
    start->setSpacing(3);
    start->addWidget(m_title);
    start->addWidget(m_rate);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(12);
    // Stretch 1 gives the title column all spare width, while the total keeps its natural width.
    row->addLayout(start, 1);
    row->addWidget(m_total, 0, Qt::AlignVCenter);

    // Values first, then styling. restyle is registered through AppTheme::follow so it runs again
    // with each theme.
    setValues(title, quantity, unitType, rate, total, currency);
    AppTheme::follow(this, [this] { restyle(); });
}

void TableItem::setValues(const QString &title, const QString &quantity, const QString &unitType, const QString &rate,
                          const QString &total, const QString &currency)
{
    m_title->setText(title);
    // For example, currency "$", rate "12.50", quantity "3" and unit "hrs" give "$12.50 x 3 hrs".
    // With no currency, the same values give "12.50 x 3 hrs".
    m_rate->setText(currency + rate + QStringLiteral(" x ") + quantity + QLatin1Char(' ') + unitType);
    // For example, "$" and "37.50" give "$37.50".
    m_total->setText(currency + total);
}

void TableItem::restyle()
{
    const AppTheme::Data &t = AppTheme::current();
    look::setTextStyle(m_title, t.bodyText, 13, QFont::Medium);
    // The rate line uses the body colour at 60 % opacity, under the full-colour title and total.
    look::setTextStyle(m_rate, look::withAlpha(t.bodyText, 0.6), 12);
    look::setTextStyle(m_total, t.bodyText, 13, QFont::DemiBold);
}

QString TableItem::titleText() const
{
    return m_title->text();
}

QString TableItem::rateText() const
{
    return m_rate->text();
}

QString TableItem::totalText() const
{
    return m_total->text();
}
