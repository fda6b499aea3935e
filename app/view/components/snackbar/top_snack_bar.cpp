#include "view/components/snackbar/top_snack_bar.h"

#include "tk/navigator.h"
#include "view/components/look.h"
#include "view/components/snackbar/snack_bar_widget.h"

#include <QLabel>
#include <QVBoxLayout>

void TopSnackBar::show(const QString &title, const QString &message, const QColor &background, int durationMs)
{
    auto *bar = new SnackBarWidget(background, 8);
    bar->setObjectName(QStringLiteral("topSnackBar"));
    bar->setProperty("title", title);
    bar->setProperty("message", message);
    auto *titleLabel = new QLabel(title, bar);
    titleLabel->setObjectName(QStringLiteral("topSnackBarTitle"));
    titleLabel->setTextFormat(Qt::PlainText);
    titleLabel->setWordWrap(true);
    look::setTextStyle(titleLabel, Qt::white, 14, QFont::Bold);
    auto *messageLabel = new QLabel(message, bar);
    messageLabel->setObjectName(QStringLiteral("topSnackBarMessage"));
    messageLabel->setTextFormat(Qt::PlainText);
    messageLabel->setWordWrap(true);
    look::setTextStyle(messageLabel, Qt::white, 13);
    auto *layout = new QVBoxLayout(bar);
    layout->setContentsMargins(14, 10, 14, 12);
    layout->setSpacing(2);
    layout->addWidget(titleLabel);
    layout->addWidget(messageLabel);

    tk::SnackBarOptions options;
    options.atTop = true;
    options.stayMs = durationMs;
    options.entryMs = 300;
    options.entryCurve = QEasingCurve::OutCubic;
    tk::nav().showSnackBar(bar, options);
}
