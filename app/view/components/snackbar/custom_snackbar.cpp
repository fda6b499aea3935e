#include "view/components/snackbar/custom_snackbar.h"

#include "tk/navigator.h"
#include "tk/translations.h"

#include <QLabel>

QString CustomSnackBar::textOf(const QStringList &messages)
{
    QString text;
    if (messages.isEmpty()) {
        text = tk::tr("Something went wrong");
    } else {
        for (const QString &item : messages)
            text += text.isEmpty() ? item : QLatin1Char('\n') + item;
    }
    text.remove(QLatin1Char('"')).remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    return text;
}

static void show(const QStringList &messages, bool success)
{
    auto *bar = new QLabel(CustomSnackBar::textOf(messages));
    bar->setObjectName(success ? QStringLiteral("successSnackBar") : QStringLiteral("errorSnackBar"));
    bar->setProperty("message", bar->text());
    bar->setStyleSheet(success ? QStringLiteral("background:#10B981;color:white;padding:8px;")
                               : QStringLiteral("background:#EF4444;color:white;padding:8px;"));
    tk::nav().showSnackBar(bar);
}

void CustomSnackBar::success(const QStringList &messages)
{
    show(messages, true);
}

void CustomSnackBar::error(const QStringList &messages)
{
    show(messages, false);
}
