#pragma once
// The dark flag, kept in the settings store. Both themes are dark; "dark" is the darker one.

#include "tk/controller.h"

namespace tk {
class SettingsStore;
}

class ThemeController : public tk::Controller {
    Q_OBJECT
public:
    explicit ThemeController(tk::SettingsStore *store, QObject *parent = nullptr);

    bool darkTheme = false;

    void _loadCurrentTheme();
    void changeTheme();

private:
    tk::SettingsStore *m_store;
};
