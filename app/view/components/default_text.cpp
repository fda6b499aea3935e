/*
 * Keeps the untranslated text in m_source and shows its translation through tk::tr. Both the
 * callback given to AppTheme::follow and setSourceText set the shown text from m_source.
 */
#include "view/components/default_text.h"

#include "core/theme/app_theme.h"
#include "tk/translations.h"
#include "view/components/look.h"

DefaultText::DefaultText(const QString &text, const QColor &textColor, QWidget *parent)
    : tk::ElidedLabel(QString(), 3, parent), m_source(text)
{
    setObjectName(QStringLiteral("defaultText"));
    look::setTextStyle(this, textColor, 13);
    AppTheme::follow(this, [this] { setText(tk::tr(m_source)); });
}

void DefaultText::setSourceText(const QString &text)
{
    m_source = text;
    setText(tk::tr(m_source));
}
