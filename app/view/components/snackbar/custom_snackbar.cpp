#include "view/components/snackbar/custom_snackbar.h"

#include "core/helper/converter.h"
#include "core/utils/color_resources.h"
#include "tk/navigator.h"
#include "tk/translations.h"
#include "tk/widgets/curves.h"
#include "view/components/snackbar/snack_bar_widget.h"

#include <QVBoxLayout>

namespace {

// The items on lines of their own, without double quotes and brackets.
QString joined(const QStringList &messages)
{
    QString text;
    for (const QString &item : messages)
        text += text.isEmpty() ? item : QLatin1Char('\n') + item;
    return Converter::removeQuotationAndSpecialCharacterFromString(text);
}

void show(const QStringList &messages, bool success)
{
    // A success that brings no message is told by the bar alone: the failure text would
    // contradict it.
    const QString text = success && joined(messages).trimmed().isEmpty() ? QString() : CustomSnackBar::textOf(messages);
    auto *bar = new SnackBarWidget(success ? ColorResources::statusGreen : ColorResources::statusRed, 4);
    bar->setObjectName(success ? QStringLiteral("successSnackBar") : QStringLiteral("errorSnackBar"));
    bar->setProperty("message", text);
    auto *layout = new QVBoxLayout(bar);
    layout->setContentsMargins(12, 10, 12, 12); // 8 of inset plus the bar's soft lower edge
    if (!text.isEmpty())
        bar->addText(text, QStringLiteral("snackBarText"), 14);

    tk::SnackBarOptions options;
    options.stayMs = 5000;
    options.entryMs = success ? 2000 : 1000;
    options.entryCurve = success ? tk::curves::emphasizedEaseInOut() : tk::curves::easeIn();
    tk::nav().showSnackBar(bar, options);
}

} // namespace

QString CustomSnackBar::textOf(const QStringList &messages)
{
    const QString text = joined(messages);
    // An empty bar tells nobody anything: a message of blanks counts as none.
    return text.trimmed().isEmpty() ? tk::tr("Something went wrong") : text;
}

void CustomSnackBar::success(const QStringList &messages)
{
    show(messages, true);
}

void CustomSnackBar::error(const QStringList &messages)
{
    show(messages, false);
}
