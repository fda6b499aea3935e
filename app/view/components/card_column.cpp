/*
 * Keeps a caption and a value as untranslated source strings and shows each in a single-line
 * elided label, 5 apart. refresh applies the theme colours and the translations again; it runs
 * from the theme hook and after each setter.
 */
#include "view/components/card_column.h"

#include "core/theme/app_theme.h"
#include "tk/translations.h"
#include "tk/widgets/elided_label.h"
#include "view/components/look.h"

#include <QVBoxLayout>

CardColumn::CardColumn(const QString &header, const QString &body, QWidget *parent)
    : QWidget(parent), m_header(header), m_body(body)
{
    setObjectName(QStringLiteral("cardColumn"));
    m_headerLabel = new tk::ElidedLabel(QString(), 1, this);
    m_headerLabel->setObjectName(QStringLiteral("cardColumnHeader"));
    m_bodyLabel = new tk::ElidedLabel(QString(), 1, this);
    m_bodyLabel->setObjectName(QStringLiteral("cardColumnBody"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(5);
    column->addWidget(m_headerLabel);
    column->addWidget(m_bodyLabel);
    AppTheme::follow(this, [this] { refresh(); });
}

void CardColumn::refresh()
{
    const QColor text = AppTheme::current().bodyText;
    // The caption uses the body text colour at 60 % and 11 px; the value uses the full colour at
    // 13 px, medium weight.
    look::setTextStyle(m_headerLabel, look::withAlpha(text, 0.6), 11);
    look::setTextStyle(m_bodyLabel, text, 13, QFont::Medium);
    m_headerLabel->setText(tk::tr(m_header));
    m_bodyLabel->setText(tk::tr(m_body));
}

void CardColumn::setHeader(const QString &header)
{
    m_header = header;
    // Each setter reruns the whole refresh, so styles and both translations are reapplied
    // together.
    refresh();
}

void CardColumn::setBody(const QString &body)
{
    m_body = body;
    refresh();
}
