#pragma once

#include <QString>

class Converter {
public:
    Converter() = delete;

    // The text without its double quotes, "[" and "]": a server message that arrives as a JSON
    // list of quoted texts reads as plain text.
    static QString removeQuotationAndSpecialCharacterFromString(const QString &text);

    // The status labels of the cards: the text split at single blanks, every non-blank word
    // with an upper-case first letter and the rest in lower case, joined by single blanks
    // again ("in progress" -> "In Progress", "ON HOLD" -> "On Hold").
    static QString capitalizeWords(const QString &text);
};
