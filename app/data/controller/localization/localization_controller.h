#pragma once
// The current locale, kept in the settings store. The root view follows it: language of the
// translation lookup and the layout direction (right to left for Arabic).

#include "data/model/language/language_model.h"
#include "tk/controller.h"

namespace tk {
class SettingsStore;
}

class LocalizationController : public tk::Controller {
    Q_OBJECT
public:
    explicit LocalizationController(tk::SettingsStore *store, QObject *parent = nullptr);

    AppLocale locale;

    void loadCurrentLanguage();
    void setLanguage(const AppLocale &locale);
    void saveLanguage(const AppLocale &locale);

    bool isRightToLeft() const { return locale.languageCode == QLatin1String("ar"); }

    // Puts the running application in `locale`: the translation lookup's language and the layout
    // direction. Qt's own texts stay English: only English is declared to the toolkit.
    void applyToApplication() const;

    // The translation file of a language as a table (key unchanged, value as its text), or
    // nothing when the file is missing or not a JSON object.
    static std::optional<QHash<QString, QString>> readTable(const QString &languageCode);

private:
    tk::SettingsStore *m_store;
};
