#pragma once
// The registry of `make screens`: named shots, each a function that sets up the state it
// needs, navigates or builds a widget, and returns the widget to photograph.
//
// Add a shot in the file of its area (tools/screens/<area>_shots.cpp, compiled in by glob):
//
//   NORVEX_SCREEN_SHOT(ticketList, "tickets", "/ticket_screen") {
//       ctx.signIn();                      // the demo administrator
//       ctx.open("/ticket_screen");        // the whole stack replaced by the route
//       ctx.waitForContent();              // until no loader shows
//       return ctx.window();
//   }
//
//   NORVEX_SHEET_SHOT(myCards, "components-cards") {   // one contact sheet picture
//       auto *sheet = new shots::ContactSheet(ctx);
//       sheet->add("TicketCard", new TicketCard(...));
//       return sheet;
//   }
//
// Every shot runs in each look (the themes `light` and `dark`, each in English and in Arabic,
// right to left); a screen shot runs twice in each, wide (1280x720) and narrow (700x900). Each
// run is a fresh world: its own local workspace server with the demo data, settings file,
// credential store, registry and navigator, and the look's theme and language as a user who
// chose them. Every route of the route table that no screen shot claims gets a default shot
// (signed in as the demo administrator, detail routes opened with id "1").

#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QGridLayout;
namespace testing {
class World;
}

namespace shots {

enum class Kind { Screen, Sheet };

// The run of `make test`: every shot is built and saved, but nothing waits for animations to
// end (the pictures are not looked at): settle() runs the events at hand only briefly.
void setQuickSettling(bool quick);

class Context {
public:
    Context(testing::World &world, QSize size, bool dark, bool arabic);

    testing::World &world;
    const QSize size;   // the window of a screen shot; for a sheet its width
    const bool dark;    // the theme `dark` (true) or `light`
    const bool arabic;  // Arabic, right to left (or English)
    bool narrow() const { return size.width() < 800; }

    // The window the navigator shows its pages in, sized for this shot.
    QWidget *window();
    // Stores the demo user's access token as a sign-in would.
    void signIn(const QString &email = QStringLiteral("admin@norvex.example"),
                const QString &password = QStringLiteral("Admin@2026"));
    // Signs in through the sign-in controller, as the sign-in screen does: the session, the
    // modules and the rights are stored and the hub opens; returns when it has loaded.
    void signInThroughApp(const QString &email, const QString &password);
    // Replaces the whole navigation stack by `route`.
    bool open(const QString &route, const QVariant &argument = {});
    // Runs the event loop for `ms` (far less in a quick run: never wait for a state with it,
    // wait with waitUntil()).
    void settle(int ms = 400);
    // Runs the event loop until `done` holds (false after `timeoutMs`).
    bool waitUntil(const std::function<bool()> &done, int timeoutMs = 8000);
    // Waits until no loader shows in the window, then lets entry animations finish.
    void waitForContent(int timeoutMs = 10000);

private:
    QWidget *m_window = nullptr;
};

struct Shot {
    QString name;
    Kind kind;
    std::function<QWidget *(Context &)> build;
    QString route; // the route a screen shot shows ("" when none): no default shot for it
};

class Registry {
public:
    static Registry &instance();
    void add(Shot shot) { m_shots.push_back(std::move(shot)); }
    const std::vector<Shot> &shots() const { return m_shots; }

private:
    std::vector<Shot> m_shots;
};

struct Registration {
    explicit Registration(Shot shot) { Registry::instance().add(std::move(shot)); }
};

// A picture of several components: labelled cells in a grid, on the scaffold colour.
class ContactSheet : public QWidget {
    Q_OBJECT
public:
    explicit ContactSheet(Context &ctx, const QString &title = {}, int columns = 3);
    // Adds `widget` in the next cell under `label`; `span` cells wide.
    void add(const QString &label, QWidget *widget, int span = 1);

private:
    QGridLayout *m_grid;
    int m_columns;
    int m_row = 0;
    int m_column = 0;
};

} // namespace shots

#define NORVEX_SHOT_IMPL(id, name, kind, route)                                                                       \
    static QWidget *id(shots::Context &ctx);                                                                         \
    static const shots::Registration id##Registration(shots::Shot{QStringLiteral(name), kind, &id, route});         \
    static QWidget *id([[maybe_unused]] shots::Context &ctx)

#define NORVEX_SCREEN_SHOT(id, name, route) NORVEX_SHOT_IMPL(id, name, shots::Kind::Screen, QStringLiteral(route))
#define NORVEX_OVERLAY_SHOT(id, name) NORVEX_SHOT_IMPL(id, name, shots::Kind::Screen, QString())
#define NORVEX_SHEET_SHOT(id, name) NORVEX_SHOT_IMPL(id, name, shots::Kind::Sheet, QString())
