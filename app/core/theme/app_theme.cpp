#include "core/theme/app_theme.h"

#include <QApplication>

namespace {
bool g_dark = false;
}

void AppTheme::apply(bool dark)
{
    g_dark = dark;
    if (qApp)
        qApp->setStyleSheet(dark ? QStringLiteral("QWidget { background: #121212; color: white; }")
                                 : QStringLiteral("QWidget { background: #1A1A1A; color: white; }"));
}

bool AppTheme::isDark()
{
    return g_dark;
}
