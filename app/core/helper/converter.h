#pragma once

#include <QString>
#include <QStringList>

class Converter {
public:
    Converter() = delete;

    // The text without its double quotes, "[" and "]": a server message that arrives as a JSON
    // list of quoted texts reads as plain text.
    static QString removeQuotationAndSpecialCharacterFromString(const QString &text);

    // The message to show: `message`, or `fallback` when it is empty or only blanks.
    static QString messageOr(const QString &message, const QString &fallback);

    // The snack-bar lines of a reply record's message: none when the record read a missing
    // message as the word "null", which is nothing to tell.
    static QStringList replyMessages(const QString &message);
};
