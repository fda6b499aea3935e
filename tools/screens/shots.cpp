/*
 * Implements the shot machinery: a registry filled by static registrations, a per-run Context that
 * builds one window around the navigator's view on first use and drives the event loop, and a
 * contact sheet grid. A shot gets the window (directly or through open, signInThroughApp or
 * waitForContent), navigates, then waits. settle() runs events for a fixed time, shortened in
 * quick runs, while waitUntil() runs them until a predicate holds or a deadline passes.
 * ContactSheet fills cells left to right and wraps to a new row when a span would overflow the
 * column count.
 */
#include "shots.h"

#include "core/theme/app_theme.h"
#include "data/controller/login/login_controller.h"
#include "data/repo/login/login_repo.h"
#include "data/services/api_client.h"
#include "support/test_support.h"
#include "tk/navigator.h"
#include "tk/registry.h"
#include "tk/text_controller.h"
#include "view/components/custom_loader.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QGridLayout>
#include <QLabel>
#include <QThread>
#include <QVBoxLayout>

namespace shots {

namespace {
// Shared by every Context: set by setQuickSettling and read only by settle().
bool g_quick = false;
} // namespace

void setQuickSettling(bool quick)
{
    g_quick = quick;
}

Registry &Registry::instance()
{
    // A function-local static exists before the first static Registration adds to it, whatever
    // order the translation units are initialised in.
    static Registry registry;
    return registry;
}

Context::Context(testing::World &w, QSize s, bool d, bool a) : world(w), size(s), dark(d), arabic(a) {}

QWidget *Context::window()
{
    // Built on first use only; later calls return the same widget, so the navigator's view is
    // placed once and every helper below may call this freely.
    if (!m_window) {
        m_window = new QWidget;
        m_window->setObjectName(QStringLiteral("screenshotWindow"));
        auto *layout = new QVBoxLayout(m_window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(tk::nav().view());
        m_window->resize(size);
        m_window->show();
    }
    return m_window;
}

void Context::signIn(const QString &email, const QString &password)
{
    world.signIn(email.toStdString(), password.toStdString());
}

void Context::signInThroughApp(const QString &email, const QString &password)
{
    window();
    // Parented to the local controller below, so Qt deletes it with the controller when this
    // method returns.
    auto *repo = new LoginRepo(tk::registry().find<ApiClient>());
    LoginController login(repo);
    repo->setParent(&login);
    login.emailController->setText(email);
    login.passwordController->setText(password);
    // The login call is awaited before looking for content, so waitForContent sees the page that
    // sign-in leads to.
    testing::await(login.loginUser());
    waitForContent();
}

bool Context::open(const QString &route, const QVariant &argument)
{
    window();
    // The result of offAll is returned unchanged, after a short settle so the new page gets laid
    // out.
    const bool ok = tk::nav().offAll(route, argument);
    settle(50);
    return ok;
}

void Context::settle(int ms)
{
    // Example: settle(400) runs 400 ms normally and 20 ms in a quick run; settle(10) runs 10 ms
    // either way.
    QDeadlineTimer deadline(g_quick ? std::min(ms, 20) : ms);
    while (!deadline.hasExpired()) {
        // Each pass handles pending events for at most 10 ms, then sleeps 5 ms, so the deadline is
        // checked roughly every 5 to 15 ms.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
}

bool Context::waitUntil(const std::function<bool()> &done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // done is tested before the deadline, so a condition that already holds returns true at once,
    // even with timeoutMs 0.
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    return true;
}

void Context::waitForContent(int timeoutMs)
{
    QWidget *w = window();
    // The first settle lets the route start loading before loaders are checked. The result of
    // waitUntil is ignored, so a page that never finishes is still photographed after the final
    // 600 ms settle.
    settle(100);
    waitUntil(
        [w] {
            // Any visible CustomLoader anywhere under the window counts as still loading.
            for (const CustomLoader *loader : w->findChildren<CustomLoader *>())
                if (loader->isVisible())
                    return false;
            return true;
        },
        timeoutMs);
    settle(600);
}

ContactSheet::ContactSheet(Context &ctx, const QString &title, int columns) : m_columns(columns)
{
    setObjectName(QStringLiteral("contactSheet"));
    setProperty("nvxRole", QStringLiteral("page"));
    setAttribute(Qt::WA_StyledBackground);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(16);
    // Example: title Tasks in the dark Arabic run reads "Tasks — theme dark, Arabic"; English runs
    // leave the third part empty.
    auto *heading = new QLabel(QStringLiteral("%1 — theme %2%3")
                                   .arg(title, ctx.dark ? QStringLiteral("dark") : QStringLiteral("light"),
                                        ctx.arabic ? QStringLiteral(", Arabic") : QString()),
                               this);
    heading->setProperty("textStyle", QStringLiteral("bodyLarge"));
    column->addWidget(heading);
    m_grid = new QGridLayout;
    m_grid->setHorizontalSpacing(28);
    m_grid->setVerticalSpacing(22);
    for (int c = 0; c < columns; ++c)
        m_grid->setColumnStretch(c, 1);
    column->addLayout(m_grid);
    column->addStretch(1);
    // Only the width is fixed; the height follows the content, and the trailing stretch keeps the
    // grid at the top.
    setFixedWidth(ctx.size.width());
}

void ContactSheet::add(const QString &label, QWidget *widget, int span)
{
    // A span wider than the grid is clipped to a full row. Example with 3 columns: add(a) and
    // add(b, 2) fill row 0; add(c, 2) would end past column 3, so it starts row 1 at column 0.
    span = std::min(span, m_columns);
    if (m_column + span > m_columns) {
        ++m_row;
        m_column = 0;
    }
    // Each cell puts the caption above the widget; adding the widget to the cell's layout
    // reparents it into the cell.
    auto *cell = new QWidget(this);
    auto *layout = new QVBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto *caption = new QLabel(label, cell);
    caption->setProperty("textStyle", QStringLiteral("hint"));
    layout->addWidget(caption);
    layout->addWidget(widget);
    layout->addStretch(1);
    m_grid->addWidget(cell, m_row, m_column, 1, span);
    m_column += span;
}

} // namespace shots
