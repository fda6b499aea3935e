#pragma once

#include <QString>

struct LanguageModel {
    QString languageName; // shown in the language list, itself passed through the translation lookup
    QString languageCode; // ISO 639; also the translation file's name
    QString countryCode;  // ISO 3166
};

// A locale: language and country code.
struct AppLocale {
    QString languageCode;
    QString countryCode;
    bool operator==(const AppLocale &o) const = default;
    QString key() const { return languageCode + QLatin1Char('_') + countryCode; }
};
