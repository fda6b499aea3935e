#include "view/components/snackbar/custom_snackbar.h"

#include "core/helper/converter.h"
#include "core/utils/color_resources.h"
#include "tk/navigator.h"
#include "tk/translations.h"
#include "view/components/snackbar/snack_bar_widget.h"

#include <QLayout>

namespace {

// Flutter-like "emphasised" ease-in-out: a slow start, a quick middle and a long soft landing.
QEasingCurve emphasizedEaseInOut()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.05, 0), QPointF(0.133333, 0.06), QPointF(0.166666, 0.4));
    curve.addCubicBezierSegment(QPointF(0.208333, 0.82), QPointF(0.25, 1), QPointF(1, 1));
    return curve;
}

QEasingCurve easeIn()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0), QPointF(1, 1), QPointF(1, 1));
    return curve;
}

void show(const QStringList &messages, bool success)
{
    const QString text = CustomSnackBar::textOf(messages);
    auto *bar = new SnackBarWidget(success ? ColorResources::statusGreen : ColorResources::statusRed, 4);
    bar->setObjectName(success ? QStringLiteral("successSnackBar") : QStringLiteral("errorSnackBar"));
    bar->setProperty("message", text);
    bar->addText(text, QStringLiteral("snackBarText"), 14);
    bar->layout()->setContentsMargins(12, 10, 12, 12); // 8 of inset plus the bar's soft lower edge

    tk::SnackBarOptions options;
    options.stayMs = 5000;
    options.entryMs = success ? 2000 : 1000;
    options.entryCurve = success ? emphasizedEaseInOut() : easeIn();
    tk::nav().showSnackBar(bar, options);
}

} // namespace

QString CustomSnackBar::textOf(const QStringList &messages)
{
    QString text;
    if (messages.isEmpty()) {
        text = tk::tr("Something went wrong");
    } else {
        for (const QString &item : messages)
            text += text.isEmpty() ? item : QLatin1Char('\n') + item;
    }
    return Converter::removeQuotationAndSpecialCharacterFromString(text);
}

void CustomSnackBar::success(const QStringList &messages)
{
    show(messages, true);
}

void CustomSnackBar::error(const QStringList &messages)
{
    show(messages, false);
}
