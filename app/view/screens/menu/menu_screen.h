#pragma once
// The settings menu: one card of entries (the operations modules the user may open, profile,
// language, the Dark Mode switch, "What's New", the diagnostics log, the privacy page and the
// logout) and the product line under it. It keeps no state of its own: the flags come from the
// registered DashboardController, the switch from ThemeController.

#include "view/components/will_pop_widget.h"

#include "view/components/tap_button.h"

#include <QPointer>
#include <functional>
#include <qcoro/qcorotask.h>

class DashboardController;
class QLabel;
class QVBoxLayout;
class ThemeController;
namespace tk {
class Picture;
class Switch;
} // namespace tk

// One entry row: the icon tinted in the body text colour in a 35 box, the label translated,
// and a small forward arrow at the far end. The whole row reacts to a tap, Enter and Space.
class MenuItems : public TapButton {
    Q_OBJECT
public:
    MenuItems(const QString &icon, const QString &label, std::function<void()> onTap, QWidget *parent = nullptr);
    QString sourceLabel() const { return m_label; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

    QString m_label;
    QString m_icon;
    bool m_showArrow = true;
    int m_endRoom = 10 + 15 + 8; // what the end of the row keeps free of the label
};

// The Dark Mode row: the night icon, the title and the switch; a tap flips the theme.
class DarkModeRow : public MenuItems {
    Q_OBJECT
public:
    // `onSwitch` gets the state the row was switched to, by a tap, a key or assistive technology.
    DarkModeRow(std::function<void(bool)> onSwitch, QWidget *parent = nullptr);
    tk::Switch *switchButton() const { return m_switch; }
    void setOn(bool on);

protected:
    void resizeEvent(QResizeEvent *) override;

private:
    tk::Switch *m_switch;
};

class MenuScreen : public WillPopWidget {
    Q_OBJECT
public:
    explicit MenuScreen(QWidget *parent = nullptr);

    // The labels of the entries on screen, top to bottom.
    QStringList entryLabels() const;
    MenuItems *entry(const QString &label) const;
    DarkModeRow *darkModeRow() const { return m_darkMode; }

    // "What's New": asks the server for the changelog and opens the sheet when the reply (or
    // its failure) has arrived, if the menu is still the page on screen.
    QCoro::Task<> _showChangelog();
    void _confirmLogout();
    void _openLanguageSheet();

private:
    void refresh();
    void rebuildEntries();
    DashboardController *dashboard() const;

    QPointer<ThemeController> m_theme;
    QVBoxLayout *m_entries = nullptr;
    QStringList m_entriesKey;
    DarkModeRow *m_darkMode = nullptr;
    QWidget *m_logoutSpinner = nullptr;
    QLabel *m_footer = nullptr;
    int m_changelogRequest = 0;
    DashboardController *m_ownSession = nullptr;
};
