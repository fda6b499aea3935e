/*
 * Holds the fixed list of languages the application offers, each given as a display name, a
 * language code and a country code.
 */
#pragma once

#include "data/model/language/language_model.h"

#include <QList>

class LocalStrings {
public:
    // The languages offered, in this order.
    static const QList<LanguageModel> &appLanguages()
    {
        // Built on the first call and kept for the life of the program, so callers may keep the
        // returned reference.
        static const QList<LanguageModel> languages{
            {QStringLiteral("English"), QStringLiteral("en"), QStringLiteral("US")},
            {QStringLiteral("العربية"), QStringLiteral("ar"), QStringLiteral("SA")},
            {QStringLiteral("Spanish"), QStringLiteral("es"), QStringLiteral("ES")},
            {QStringLiteral("French"), QStringLiteral("fr"), QStringLiteral("FR")},
        };
        return languages;
    }
};
