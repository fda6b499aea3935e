/*
 * Static text helpers for server replies; each returns a new string or list and leaves its
 * argument unchanged.
 */
#include "core/helper/converter.h"

#include <QStringList>

QString Converter::removeQuotationAndSpecialCharacterFromString(const QString &text)
{
    QString out = text;
    out.remove(QLatin1Char('"')).remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    return out;
}

QString Converter::messageOr(const QString &message, const QString &fallback)
{
    return message.trimmed().isEmpty() ? fallback : message;
}

QStringList Converter::replyMessages(const QString &message)
{
    // Only the exact word matches; an empty message still gives a list with one empty line.
    return message == QLatin1String("null") ? QStringList() : QStringList{message};
}
