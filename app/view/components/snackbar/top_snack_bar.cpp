/*
 * Builds the top notice as a SnackBarWidget with a bold 14 px title over a 13 px message, then
 * hands it to the navigator's snack bar queue. The options place it at the top, keep it for
 * durationMs, and bring it in over 300 ms on a cubic ease-out curve.
 */
#include "view/components/snackbar/top_snack_bar.h"

#include "tk/navigator.h"
#include "view/components/snackbar/snack_bar_widget.h"

#include <QLayout>

void TopSnackBar::show(const QString &title, const QString &message, const QColor &background, int durationMs)
{
    // Corner radius 8. The bar is created without a parent and passed to showSnackBar at the end.
    auto *bar = new SnackBarWidget(background, 8);
    bar->setObjectName(QStringLiteral("topSnackBar"));
    // The title and message are also stored as properties, so they can be read back from the bar
    // itself and not only from its two labels.
    bar->setProperty("title", title);
    bar->setProperty("message", message);
    bar->addText(title, QStringLiteral("topSnackBarTitle"), 14, QFont::Bold);
    bar->addText(message, QStringLiteral("topSnackBarMessage"), 13);
    bar->layout()->setContentsMargins(14, 10, 14, 12);
    bar->layout()->setSpacing(2);

    tk::SnackBarOptions options;
    options.atTop = true;
    options.stayMs = durationMs;
    options.entryMs = 300;
    options.entryCurve = QEasingCurve::OutCubic;
    tk::nav().showSnackBar(bar, options);
}
