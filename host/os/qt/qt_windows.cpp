// Windows, window classes and messages over Qt Widgets. A top-level window is a QWidget whose
// events become the messages its class's procedure receives, in the order the system sends
// them: non-client creation and creation inside createWindow, size, activation, close (whose
// default handling destroys the window), destruction, DPI change when the window moves to a
// screen of another DPI, font change and colour-scheme change. Coordinates are physical pixels,
// as for a per-monitor DPI-aware program; Qt's device-independent pixels are converted at this
// boundary with each screen's device pixel ratio.
//
// The content window is whatever widget the caller hands to setParent (the engine's view).

#include "qt_layer.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QHash>
#include <QIcon>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QSet>
#include <QWidget>
#include <QWindow>

#if QT_CONFIG(xcb)
#include <QGuiApplication>
#include <xcb/xcb.h>
#endif

#include <cmath>
#include <deque>
#include <limits>

namespace norvex::os {

namespace {

// Emulates the Windows window-class and message API on Qt Widgets. registerWindowClass stores a
// ClassRecord by name, and createWindow builds a TopLevelWindow from it, then sends
// nonClientCreate and create. Qt's resize, activation, close, theme and screen events then reach
// the class procedure through send. The class table, the set of live top-level windows, the
// content widgets and the posted-message queue are function-local statics shared by every function
// here. Handles are QWidget pointers, and topLevel and anyWindow accept a handle only while it is
// still registered. getMessage runs Qt's event loop until a posted message is queued, so window
// events go straight to procedures and only posted messages such as quit come back through it.
struct ClassRecord {
    QString name;
    std::uint32_t style = 0;
    WindowProcedure procedure = nullptr;
    int iconResource = 0;
    StandardCursor cursor = StandardCursor::arrow;
};

// What nonClientCreate and create carry in their lparam.
struct CreationParameters {
    // The caller's creationParameter, handed back by creationParameter(lparam) while the address
    // of this struct is in a message's lparam.
    void *parameter;
};

// Registered classes keyed by the UTF-8-decoded class name; registerWindowClass refuses a name
// already present, so each name maps to one record.
QHash<QString, ClassRecord> &windowClasses()
{
    static QHash<QString, ClassRecord> classes;
    return classes;
}

// First-in, first-out queue filled by postQuitMessage and drained one message per getMessage call.
std::deque<Message> &postedMessages()
{
    static std::deque<Message> messages;
    return messages;
}

// Rounds 96 times the ratio, so ratio 1.0 gives 96, 1.25 gives 120 and 1.5 gives 144.
unsigned dpiOf(double devicePixelRatio)
{
    return unsigned(std::lround(96.0 * devicePixelRatio));
}

// Qt keeps each screen's origin in physical pixels and scales what lies beyond it.
QRect physicalGeometry(const QScreen *screen)
{
    // The origin is kept and only the size is multiplied, so a 1280x720 logical screen at (1920,0)
    // with ratio 1.5 becomes 1920x1080 at (1920,0).
    const QRect logical = screen->geometry();
    const double ratio = screen->devicePixelRatio();
    return QRect(logical.topLeft(), QSize(int(std::lround(logical.width() * ratio)), int(std::lround(logical.height() * ratio))));
}

// Scales only the offset from the screen origin; with origin (1920,0), ratio 2 and physical
// (2120,100), the offset (200,100) halves to give (2020,50). Rounding means a round trip through
// toPhysical can land a pixel away.
QPoint toLogical(QPoint physical, const QScreen *screen)
{
    const QPoint origin = screen->geometry().topLeft();
    const double ratio = screen->devicePixelRatio();
    const QPoint offset = physical - origin;
    return origin + QPoint(int(std::lround(offset.x() / ratio)), int(std::lround(offset.y() / ratio)));
}

// Inverse of toLogical: logical (2020,50) on that same screen gives back (2120,100).
QPoint toPhysical(QPoint logical, const QScreen *screen)
{
    const QPoint origin = screen->geometry().topLeft();
    const double ratio = screen->devicePixelRatio();
    const QPoint offset = logical - origin;
    return origin + QPoint(int(std::lround(offset.x() * ratio)), int(std::lround(offset.y() * ratio)));
}

// Rounds to the nearest integer; callers pass 1/ratio to go from physical to logical, so 300 at
// ratio 1.5 becomes 200.
int scaled(int value, double ratio)
{
    return int(std::lround(value * ratio));
}

// Returns the first screen whose physical rectangle contains the point. Otherwise, when nearest is
// set, it returns the screen with the smallest distance from the point to its rectangle, and
// nullptr when it is not. With no screens at all the result is nullptr either way.
QScreen *screenAtPhysical(QPoint point, bool nearest)
{
    QScreen *best = nullptr;
    double bestDistance = std::numeric_limits<double>::max();
    for (QScreen *screen : QGuiApplication::screens()) {
        const QRect area = physicalGeometry(screen);
        if (area.contains(point))
            return screen;
        // Zero when x lies within the horizontal span; for point x -50 and a screen starting at 0,
        // dx is 50. QRect::right() is the last column, left+width-1.
        const double dx = point.x() < area.left() ? area.left() - point.x() : std::max(0, point.x() - area.right());
        const double dy = point.y() < area.top() ? area.top() - point.y() : std::max(0, point.y() - area.bottom());
        const double distance = std::hypot(dx, dy);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = screen;
        }
    }
    return nearest ? best : nullptr;
}

class TopLevelWindow;

// Live top-level windows; membership is what lets topLevel accept a handle, and destroyNow and
// failed creation remove the window.
QSet<TopLevelWindow *> &topLevels()
{
    static QSet<TopLevelWindow *> windows;
    return windows;
}

// Content windows are known through setParent; like a stale handle on Windows, one that has
// since been deleted is refused instead of used.
QHash<WindowHandle, QPointer<QWidget>> &contentWindows()
{
    // QPointer becomes null once its widget is deleted, which is how anyWindow refuses a deleted
    // content window.
    static QHash<WindowHandle, QPointer<QWidget>> windows;
    return windows;
}

// One top-level window. Its events are forwarded to its class procedure until destroyNow clears
// that procedure.
class TopLevelWindow final : public QWidget {
public:
    // The procedure is copied from the class record. The icon path is built from the class's
    // iconResource number.
    explicit TopLevelWindow(const ClassRecord &windowClass) : procedure(windowClass.procedure)
    {
        setObjectName(QStringLiteral("norvexTopLevelWindow"));
        setCursor(Qt::ArrowCursor);
        const QIcon icon(QStringLiteral(":/norvex/icons/%1.ico").arg(windowClass.iconResource));
        if (!icon.isNull())
            setWindowIcon(icon);
    }

    // The handle is the QWidget pointer itself, the same form contentWindows and anyWindow use.
    WindowHandle handle() { return static_cast<QWidget *>(this); }

    // Returns 0 without calling anything once destroyNow has cleared the procedure.
    MessageResult send(std::uint32_t message, WParam wparam, LParam lparam)
    {
        return procedure ? procedure(handle(), message, wparam, lparam) : 0;
    }

    // The QWindow's ratio follows the screen the native window is on; before the native window
    // exists, the widget's own ratio is used.
    double ratio() const { return windowHandle() ? windowHandle()->devicePixelRatio() : devicePixelRatioF(); }
    QSize physicalSize() const { return QSize(scaled(width(), ratio()), scaled(height(), ratio())); }

    // Right and bottom are exclusive, left+width and top+height, as in a Windows RECT.
    Rect physicalWindowRect() const
    {
        const QScreen *where = screen();
        const QPoint topLeft = where ? toPhysical(geometry().topLeft(), where) : geometry().topLeft();
        const QSize size = physicalSize();
        return {topLeft.x(), topLeft.y(), topLeft.x() + size.width(), topLeft.y() + size.height()};
    }

    // Kept as a widget property so applyTitleBarVariant can write it again whenever the native
    // window is created or recreated.
    void setTitleBarVariant(const QByteArray &variant)
    {
        setProperty("_GTK_THEME_VARIANT", variant);
        applyTitleBarVariant();
    }

    // Ends the window: its last messages, then the widget. Inside one of its own events the
    // widget goes once that event is over.
    void destroyNow()
    {
        // The guard makes nested calls no-ops, for example destroyWindow called from the
        // procedure's handling of destroy.
        if (destroying)
            return;
        destroying = true;
        // The procedure receives destroy, then nonClientDestroy, in the Windows order; after that,
        // clearing the procedure silences any later event.
        send(message::destroy, 0, 0);
        send(message::nonClientDestroy, 0, 0);
        procedure = nullptr;
        userData = nullptr;
        topLevels().remove(this);
        hide();
        // Inside one of its own events, QWidget::event is still on the stack, so deletion is
        // deferred to the event loop.
        if (eventDepth > 0)
            deleteLater();
        else
            delete this;
    }

    WindowProcedure procedure;
    void *userData = nullptr;
    bool destroying = false;
    // The DPI last reported to the procedure; it starts at 96 and createWindow sets it from the
    // chosen screen.
    unsigned dpi = 96;

protected:
    bool event(QEvent *event) override
    {
        // eventDepth counts nested event() calls so destroyNow can tell whether the widget is
        // still executing an event.
        ++eventDepth;
        switch (event->type()) {
        // Sent when the native window is created or recreated: hook its screen signal and re-apply
        // the title-bar property.
        case QEvent::WinIdChange:
            followScreen();
            applyTitleBarVariant();
            break;
        case QEvent::ThemeChange:
            if (!destroying)
                send(message::dwmColorizationColorChanged, 0, 0);
            break;
        default:
            break;
        }
        const bool handled = QWidget::event(event);
        --eventDepth;
        return handled;
    }

    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        if (destroying)
            return;
        // 0 for a restored window, 1 for minimized and 2 for maximized, matching the Windows size
        // kinds.
        const WParam kind = isMinimized() ? 1 : isMaximized() ? 2 : 0;
        const QSize size = physicalSize();
        // Packs the width into the low 16 bits and the height into the high 16 bits; 1280x720
        // gives 0x02D00500.
        send(message::size, kind, LParam((std::uint32_t(size.height() & 0xFFFF) << 16) | std::uint32_t(size.width() & 0xFFFF)));
    }

    void changeEvent(QEvent *event) override
    {
        QWidget::changeEvent(event);
        // wparam is 1 when the window becomes active and 0 when it loses activation.
        if (!destroying && event->type() == QEvent::ActivationChange)
            send(message::activate, isActiveWindow() ? 1 : 0, 0);
    }

    // Closing asks the window's procedure; its default handling destroys the window.
    void closeEvent(QCloseEvent *event) override
    {
        // Ignoring the event stops Qt from hiding the window. The window ends only if the
        // procedure, or the default procedure it falls back to, destroys it.
        event->ignore();
        if (!destroying)
            send(message::close, 0, 0);
    }

private:
    void followScreen()
    {
        // UniqueConnection keeps repeated WinIdChange events from connecting the same slot more
        // than once.
        if (QWindow *window = windowHandle())
            connect(window, &QWindow::screenChanged, this, &TopLevelWindow::screenChanged, Qt::UniqueConnection);
    }

    void screenChanged(QScreen *screen)
    {
        if (destroying || !screen)
            return;
        // Only a change in the rounded DPI is reported, so a move between screens with the same
        // ratio sends nothing.
        const unsigned newDpi = dpiOf(screen->devicePixelRatio());
        if (newDpi == dpi)
            return;
        dpi = newDpi;
        Rect suggested = physicalWindowRect();
        // wparam carries the DPI in both halves (x low, y high), so 144 gives 0x00900090. The
        // suggested rectangle lives on the stack and is valid only during this send.
        send(message::dpiChanged, WParam(newDpi | (newDpi << 16)), reinterpret_cast<LParam>(&suggested));
    }

    // On X11 the window manager draws the title bar; it takes the dark or light variant from
    // the window's _GTK_THEME_VARIANT property.
    void applyTitleBarVariant()
    {
#if QT_CONFIG(xcb)
        const QByteArray variant = property("_GTK_THEME_VARIANT").toByteArray();
        // Nothing to write until a variant has been set and the native window exists; WinIdChange
        // calls this again later.
        if (variant.isEmpty() || !testAttribute(Qt::WA_WState_Created))
            return;
        auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (!x11 || !x11->connection())
            return;
        xcb_connection_t *connection = x11->connection();
        // Interns an atom with a round trip to the server (only_if_exists is 0, so it is created
        // if needed). The reply is malloc'd by xcb, so it is released with free.
        auto atom = [connection](const char *name) {
            xcb_intern_atom_reply_t *reply =
                xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(qstrlen(name)), name), nullptr);
            const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
            std::free(reply);
            return result;
        };
        const xcb_atom_t property = atom("_GTK_THEME_VARIANT");
        const xcb_atom_t utf8 = atom("UTF8_STRING");
        if (property == xcb_atom_t(XCB_ATOM_NONE) || utf8 == xcb_atom_t(XCB_ATOM_NONE))
            return;
        // Replaces the whole property with the variant's bytes in 8-bit UTF8_STRING format, then
        // flushes so the request is sent at once.
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(winId()), property, utf8, 8,
                            uint32_t(variant.size()), variant.constData());
        xcb_flush(connection);
#endif
    }

    int eventDepth = 0;
};

TopLevelWindow *topLevel(WindowHandle handle)
{
    // The cast pointer is returned only after the set confirms it; a null or unknown handle gives
    // nullptr.
    auto *window = static_cast<TopLevelWindow *>(static_cast<QWidget *>(handle));
    return handle && topLevels().contains(window) ? window : nullptr;
}

QWidget *anyWindow(WindowHandle handle)
{
    // Top-level windows are tried first, then content windows, whose entry yields nullptr if the
    // widget has been deleted.
    if (TopLevelWindow *window = topLevel(handle))
        return window;
    const auto it = contentWindows().constFind(handle);
    return it == contentWindows().constEnd() ? nullptr : it->data();
}

} // namespace

namespace qt {

void ensureApplication()
{
    // QApplication keeps references to argc and argv, so both are statics that outlive it; the
    // object is created only when none exists yet.
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "norvex-workspace";
        static char *argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
    // The window's destruction ends the run, through the quit message, not Qt.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // Fonts installed or removed while the program runs.
    static const QMetaObject::Connection fontsFollowed =
        QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, [] { broadcast(message::fontChange); });
    // Being static, the connection is made once per process, on the first call.
    Q_UNUSED(fontsFollowed);
}

void broadcast(std::uint32_t message)
{
    // Iterates over a copy because a procedure may destroy windows mid-loop; the contains check
    // skips any removed in the meantime.
    const auto windows = topLevels();
    for (TopLevelWindow *window : windows)
        if (topLevels().contains(window) && !window->destroying)
            window->send(message, 0, 0);
}

} // namespace qt

bool registerWindowClass(const WindowClass &windowClass)
{
    qt::ensureApplication();
    // Returns false for a missing name or procedure, or for a name already registered.
    if (!windowClass.name || !windowClass.procedure)
        return false;
    const QString name = QString::fromUtf8(windowClass.name);
    if (windowClasses().contains(name))
        return false;
    windowClasses().insert(name, {name, windowClass.style, windowClass.procedure, windowClass.iconResource,
                                  windowClass.cursor});
    return true;
}

bool unregisterWindowClass(const char *name)
{
    if (!name)
        return false;
    const QString className = QString::fromUtf8(name);
    // Refuses while any live window was created from this class, using the property createWindow
    // sets; also returns false for an unknown name.
    for (TopLevelWindow *window : std::as_const(topLevels()))
        if (window->property("norvexWindowClass").toString() == className)
            return false;
    return windowClasses().remove(className) > 0;
}

WindowHandle createWindow(std::uint32_t, const char *className, const char *title, std::uint32_t, int x, int y,
                          int width, int height, WindowHandle parent, void *creationParameter)
{
    qt::ensureApplication();
    // A null class name is looked up as the empty name. The extended style and style arguments are
    // not used.
    const auto found = windowClasses().constFind(QString::fromUtf8(className ? className : ""));
    // Only top-level windows are made here; content windows come from the engine.
    if (found == windowClasses().constEnd() || parent)
        return nullptr;
    // The screen nearest to (x,y) is chosen, so this fails only when there are no screens.
    QScreen *screen = screenAtPhysical(QPoint(x, y), true);
    if (!screen)
        return nullptr;

    auto *window = new TopLevelWindow(*found);
    window->setProperty("norvexWindowClass", found->name);
    window->setWindowTitle(QString::fromUtf8(title ? title : ""));
    // The screen is set before the geometry so the conversion uses its ratio; at ratio 2, a
    // physical width of 1600 becomes 800 logical.
    window->setScreen(screen);
    const double ratio = screen->devicePixelRatio();
    window->setGeometry(QRect(toLogical(QPoint(x, y), screen), QSize(scaled(width, 1 / ratio), scaled(height, 1 / ratio))));
    window->dpi = dpiOf(ratio);
    // The native window exists from now on, hidden, as it does on Windows.
    window->winId();
    topLevels().insert(window);
    qt::followColourScheme();

    CreationParameters parameters{creationParameter};
    // A zero result from nonClientCreate aborts creation: the window gets nonClientDestroy but
    // never destroy, and it is deleted directly. The parameters struct lives on the stack, so its
    // address is valid only during these sends.
    if (!window->send(message::nonClientCreate, 0, reinterpret_cast<LParam>(&parameters))) {
        topLevels().remove(window);
        window->send(message::nonClientDestroy, 0, 0);
        delete window;
        return nullptr;
    }
    // A result of -1 from create goes through destroyNow, so the window receives destroy and then
    // nonClientDestroy before createWindow returns nullptr.
    if (window->send(message::create, 0, reinterpret_cast<LParam>(&parameters)) == -1) {
        window->destroyNow();
        return nullptr;
    }
    return window->handle();
}

bool destroyWindow(WindowHandle handle)
{
    TopLevelWindow *window = topLevel(handle);
    if (!window)
        return false;
    window->destroyNow();
    return true;
}

// Only two messages have default behaviour: nonClientCreate returns 1 so creation continues, and
// close destroys the window. Every other message returns 0.
MessageResult defaultWindowProcedure(WindowHandle window, std::uint32_t message, WParam, LParam)
{
    switch (message) {
    case message::nonClientCreate:
        return 1;
    case message::close:
        destroyWindow(window);
        return 0;
    default:
        return 0;
    }
}

void *creationParameter(LParam createMessageParameter)
{
    // Meant for the lparam of nonClientCreate and create; a null lparam gives nullptr.
    auto *parameters = reinterpret_cast<const CreationParameters *>(createMessageParameter);
    return parameters ? parameters->parameter : nullptr;
}

Rect suggestedWindowRect(LParam dpiChangedParameter)
{
    const auto *rect = reinterpret_cast<const Rect *>(dpiChangedParameter);
    // A null lparam gives an all-zero rectangle.
    return rect ? *rect : Rect{0, 0, 0, 0};
}

void setWindowUserData(WindowHandle handle, void *data)
{
    // Unknown handles, content windows included, are ignored silently.
    if (TopLevelWindow *window = topLevel(handle))
        window->userData = data;
}

void *windowUserData(WindowHandle handle)
{
    TopLevelWindow *window = topLevel(handle);
    return window ? window->userData : nullptr;
}

bool showWindow(WindowHandle handle, int command)
{
    QWidget *window = anyWindow(handle);
    if (!window)
        return false;
    const bool wasVisible = window->isVisible();
    // Only showNormal acts; any other command just reports. The result is the previous visibility,
    // as with ShowWindow.
    if (command == showNormal)
        window->showNormal();
    return wasVisible;
}

bool getClientRect(WindowHandle handle, Rect *rect)
{
    QWidget *widget = anyWindow(handle);
    if (!widget || !rect)
        return false;
    // The client rectangle is the whole widget in physical pixels, scaled by the top-level
    // window's ratio, with its origin always at 0,0.
    const double ratio = widget->window()->windowHandle() ? widget->window()->windowHandle()->devicePixelRatio()
                                                          : widget->devicePixelRatioF();
    *rect = {0, 0, scaled(widget->width(), ratio), scaled(widget->height(), ratio)};
    return true;
}

WindowHandle setParent(WindowHandle child, WindowHandle parent)
{
    auto *content = static_cast<QWidget *>(child);
    QWidget *newParent = parent ? anyWindow(parent) : nullptr;
    // A top-level window cannot become a child, and a given parent must be known; a null parent
    // detaches the content window.
    if (!content || (parent && !newParent) || topLevel(child))
        return nullptr;
    // Recording the child here is what lets later calls accept its handle.
    contentWindows().insert(child, content);
    QWidget *previous = content->parentWidget();
    content->setParent(newParent);
    // A content window is visible with its parent, as the engine's child window is.
    if (newParent)
        content->show();
    return previous ? static_cast<WindowHandle>(previous) : nullptr;
}

bool moveWindow(WindowHandle handle, int x, int y, int width, int height, bool repaint)
{
    QWidget *widget = anyWindow(handle);
    if (!widget)
        return false;
    if (widget->isWindow()) {
        // For a top-level window, x and y are screen coordinates in physical pixels. If there is
        // no screen, they are used unscaled as logical values.
        QScreen *screen = screenAtPhysical(QPoint(x, y), true);
        const double ratio = screen ? screen->devicePixelRatio() : 1.0;
        widget->setGeometry(QRect(screen ? toLogical(QPoint(x, y), screen) : QPoint(x, y),
                                  QSize(scaled(width, 1 / ratio), scaled(height, 1 / ratio))));
    } else {
        // Child coordinates are physical pixels of the parent's client area.
        const double ratio = widget->window()->windowHandle() ? widget->window()->windowHandle()->devicePixelRatio()
                                                              : widget->devicePixelRatioF();
        // Child values are all divided by the top-level window's ratio; at 1.25, x 250 becomes
        // 200.
        widget->setGeometry(scaled(x, 1 / ratio), scaled(y, 1 / ratio), scaled(width, 1 / ratio),
                            scaled(height, 1 / ratio));
    }
    if (repaint)
        widget->update();
    return true;
}

bool setWindowPosition(WindowHandle handle, WindowHandle, int x, int y, int width, int height, std::uint32_t)
{
    // Windows here are never raised or activated by a move, so noZOrder and noActivate hold.
    if (!topLevel(handle))
        return false;
    // The insertAfter window and the flags are ignored; only top-level handles are accepted.
    return moveWindow(handle, x, y, width, height, true);
}

WindowHandle setFocus(WindowHandle handle)
{
    QWidget *widget = anyWindow(handle);
    if (!widget)
        return nullptr;
    // Returns the widget that had focus before, which may be null.
    QWidget *previous = QApplication::focusWidget();
    widget->setFocus(Qt::OtherFocusReason);
    return previous;
}

int getMessage(Message *message)
{
    // No application object, no message queue on this thread.
    if (!message || !QCoreApplication::instance())
        return -1;
    // Window events reach the procedures directly while Qt processes them; only posted
    // messages come back from here.
    while (postedMessages().empty())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    *message = postedMessages().front();
    postedMessages().pop_front();
    // The quit message's wparam holds the exit code passed to postQuitMessage.
    return message->message == message::quit ? 0 : 1;
}

bool translateMessage(const Message *)
{
    // Qt turns key presses into text itself; no posted message needs translating.
    return false;
}

MessageResult dispatchMessage(const Message *message)
{
    if (!message)
        return 0;
    TopLevelWindow *window = topLevel(message->window);
    // A null message, or one whose window is not a live top-level window, such as quit with its
    // null window, returns 0.
    return window ? window->send(message->message, message->wparam, message->lparam) : 0;
}

void postQuitMessage(int exitCode)
{
    // The quit message has no window, and its exit code goes in wparam. wakeUp interrupts the
    // blocking wait inside getMessage so it sees the queue.
    postedMessages().push_back({nullptr, message::quit, WParam(exitCode), 0, 0, {0, 0}});
    if (QCoreApplication::instance())
        if (QAbstractEventDispatcher *dispatcher = QCoreApplication::eventDispatcher())
            dispatcher->wakeUp();
}

MonitorHandle monitorFromPoint(Point point, std::uint32_t fallback)
{
    qt::ensureApplication();
    // The monitor handle is the QScreen pointer. Only the nearest fallback finds a screen for an
    // off-screen point; any other value gives nullptr there.
    return screenAtPhysical(QPoint(point.x, point.y), fallback == monitorDefaultToNearest);
}

bool setWindowAttribute(WindowHandle handle, std::uint32_t attribute, const void *value, std::uint32_t size)
{
    TopLevelWindow *window = topLevel(handle);
    // Only the immersive dark-mode attribute is supported, and its value must be exactly one Bool;
    // a nonzero value selects the dark variant.
    if (!window || attribute != windowAttributeUseImmersiveDarkMode || !value || size != sizeof(Bool))
        return false;
    const Bool dark = *static_cast<const Bool *>(value);
    window->setTitleBarVariant(dark ? QByteArrayLiteral("dark") : QByteArrayLiteral("light"));
    return true;
}

} // namespace norvex::os
