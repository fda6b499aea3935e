/*
 * Holds the dark-theme flag: it is loaded from the settings store (false when the store is null or
 * the key is unset), and each toggle saves it, applies it and notifies listeners.
 */
#include "data/controller/common/theme_controller.h"

#include "core/theme/app_theme.h"
#include "core/utils/settings_keys.h"
#include "tk/settings_store.h"

ThemeController::ThemeController(tk::SettingsStore *store, QObject *parent) : tk::Controller(parent), m_store(store) {}

void ThemeController::_loadCurrentTheme()
{
    darkTheme = m_store ? m_store->getBool(SettingsKeys::theme).value_or(false) : false;
    notify();
}

void ThemeController::changeTheme()
{
    darkTheme = !darkTheme;
    if (m_store)
        m_store->setBool(SettingsKeys::theme, darkTheme);
    AppTheme::apply(darkTheme);
    notify();
}
