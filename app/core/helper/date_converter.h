#pragma once

#include <QString>

class DateConverter {
public:
    DateConverter() = delete;

    // "2024-05-01 14:30:00" -> "01 May 2024" (English month names). Anything that is not a
    // valid "yyyy-MM-dd hh:mm:ss" text, the empty text included, gives "".
    static QString formatValidityDate(const QString &date);
};
