#include "core/helper/converter.h"

#include <QStringList>

QString Converter::removeQuotationAndSpecialCharacterFromString(const QString &text)
{
    QString out = text;
    out.remove(QLatin1Char('"')).remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    return out;
}

QString Converter::capitalizeWords(const QString &text)
{
    QStringList words = text.split(QLatin1Char(' '));
    for (QString &word : words)
        if (!word.trimmed().isEmpty())
            word = word.left(1).toUpper() + word.mid(1).toLower();
    return words.join(QLatin1Char(' '));
}
