/*
 * Holds the app locale. The constructor starts from the first listed app language, then
 * loadCurrentLanguage replaces it with the stored codes or the default codes. setLanguage switches
 * the translation lookup, stores the codes and notifies; applyToApplication pushes the locale to
 * the translations and the layout direction. readTable loads one language's JSON file into a
 * key-to-text table.
 */
#include "data/controller/localization/localization_controller.h"

#include "core/utils/local_strings.h"
#include "core/utils/settings_keys.h"
#include "tk/assets.h"
#include "tk/json.h"
#include "tk/settings_store.h"
#include "tk/translations.h"

#include <QApplication>
#include <boost/json/object.hpp>

LocalizationController::LocalizationController(tk::SettingsStore *store, QObject *parent)
    : tk::Controller(parent), m_store(store)
{
    // first() needs appLanguages to be non-empty. The value is overwritten by loadCurrentLanguage
    // straight after.
    const LanguageModel &first = LocalStrings::appLanguages().first();
    locale = {first.languageCode, first.countryCode};
    loadCurrentLanguage();
}

void LocalizationController::loadCurrentLanguage()
{
    // Language and country fall back separately, so a stored language with no stored country pairs
    // with the default country.
    const auto language = m_store ? m_store->getString(SettingsKeys::languageCode) : std::nullopt;
    const auto country = m_store ? m_store->getString(SettingsKeys::countryCode) : std::nullopt;
    locale = {language.value_or(SettingsKeys::defaultLanguageCode), country.value_or(SettingsKeys::defaultCountryCode)};
    notify();
}

void LocalizationController::setLanguage(const AppLocale &newLocale)
{
    // The lookup switches before the store is written, so the new language is active even when the
    // store is null.
    tk::Translations::instance().setLanguage(newLocale.languageCode);
    locale = newLocale;
    saveLanguage(newLocale);
    notify();
}

void LocalizationController::applyToApplication() const
{
    tk::Translations::instance().setLanguage(locale.languageCode);
    // The translation language changes even without an application object; only the layout
    // direction needs one.
    if (!qApp)
        return;
    qApp->setLayoutDirection(isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
}

void LocalizationController::saveLanguage(const AppLocale &l)
{
    if (!m_store)
        return;
    m_store->setString(SettingsKeys::languageCode, l.languageCode);
    m_store->setString(SettingsKeys::countryCode, l.countryCode);
}

std::optional<QHash<QString, QString>> LocalizationController::readTable(const QString &languageCode)
{
    const auto bytes = tk::Assets::read(QStringLiteral("assets/lang/") + languageCode + QStringLiteral(".json"));
    if (!bytes)
        return std::nullopt;
    try {
        const auto value = tk::json::parse(std::string_view(bytes->constData(), size_t(bytes->size())));
        // A file holding a JSON array or scalar yields nothing, the same as a missing file.
        if (!value.is_object())
            return std::nullopt;
        QHash<QString, QString> table;
        for (const auto &kv : value.get_object())
            table.insert(tk::json::toQString(kv.key()), tk::json::textForm(kv.value()));
        return table;
    } catch (const tk::json::ReadError &) {
        return std::nullopt;
    }
}
