/*
 * Implements a top-level window that ties each system window to its object and routes the window's
 * messages to it. create registers the shared window class once, places the window scaled to its
 * monitor's DPI and passes this object as the creation parameter. windowProcedure stores that
 * parameter at non-client creation and from then on forwards messages to handleMessage. destroy is
 * reached from the destructor, from a new create and from the destroy message. The static object
 * count and class flag decide when the class is unregistered.
 */
#include "win32_window.h"

#include "norvex/engine.h"

namespace norvex::host {

namespace {

constexpr char windowClassName[] = "NORVEX_WORKSPACE_WINDOW";
constexpr int programIconResource = 101;
// The registry key read by applyTitleBarTheme for the user's app theme.
constexpr char personalizeKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
constexpr char appsUseLightThemeValue[] = "AppsUseLightTheme";

// Truncates toward zero, so 10 at 120 DPI (scale 1.25) gives 12.
int scaleToDpi(double value, double scale)
{
    return static_cast<int>(value * scale);
}

// Lets the system scale the caption and frame with the monitor's DPI where it offers that.
void enableNonClientDpiScaling(os::WindowHandle window)
{
    // Looked up at run time, so a system without the function still runs and the call is simply
    // skipped.
    os::ModuleHandle user32 = os::loadLibrary("User32.dll");
    if (!user32)
        return;
    using EnableNonClientDpiScaling = os::Bool(NORVEX_OS_SYSTEM_CALL *)(os::WindowHandle);
    if (auto *procedure = os::findProcedure(user32, "EnableNonClientDpiScaling"))
        reinterpret_cast<EnableNonClientDpiScaling>(procedure)(window);
    os::freeLibrary(user32);
}

int width(const os::Rect &rect)
{
    return rect.right - rect.left;
}

int height(const os::Rect &rect)
{
    return rect.bottom - rect.top;
}

} // namespace

// At 144 DPI the scale is 1.5, so the origin (10, 10) and size 1280x720 become 15, 15, 1920 and
// 1080.
WindowPlacement scaledPlacement(int x, int y, unsigned width, unsigned height, unsigned dpi)
{
    const double scale = dpi / 96.0;
    return {scaleToDpi(x, scale), scaleToDpi(y, scale), scaleToDpi(width, scale), scaleToDpi(height, scale)};
}

// A value of 0 gives a dark title bar, any other value a light one, and an unreadable value gives
// nothing.
std::optional<bool> darkTitleBarFor(std::optional<std::uint32_t> appsUseLightTheme)
{
    if (!appsUseLightTheme)
        return std::nullopt;
    return *appsUseLightTheme == 0;
}

Win32Window::Win32Window()
{
    // Counts objects, not system windows, so an object without a window still keeps the class
    // registered.
    ++liveWindowCount;
}

Win32Window::~Win32Window()
{
    // Counted out first, so that the last object's destroy unregisters the window class.
    --liveWindowCount;
    destroy();
}

bool Win32Window::create(const std::string &title, const Point &origin, const Size &size)
{
    // A second create first tears down the previous window.
    destroy();

    if (!windowClassRegistered) {
        // A failed registration shows up as a failed window creation below.
        os::registerWindowClass({windowClassName, os::classStyleRedrawOnHorizontalResize | os::classStyleRedrawOnVerticalResize,
                                 &Win32Window::windowProcedure, programIconResource, os::StandardCursor::arrow});
        windowClassRegistered = true;
    }

    // The monitor is chosen from the unscaled origin.
    const os::MonitorHandle monitor = os::monitorFromPoint({origin.x, origin.y}, os::monitorDefaultToNearest);
    const WindowPlacement placement =
        scaledPlacement(origin.x, origin.y, size.width, size.height, NorvexGetDpiForMonitor(monitor));

    const os::WindowHandle window =
        os::createWindow(0, windowClassName, title.c_str(), os::windowStyleOverlappedWindow, placement.x, placement.y,
                         placement.width, placement.height, nullptr, this);
    if (!window)
        return false;

    applyTitleBarTheme(window);
    // create returns whatever onCreate returns.
    return onCreate();
}

void Win32Window::destroy()
{
    // onDestroy runs on every call, even when there is no window.
    onDestroy();
    if (windowHandle) {
        const os::WindowHandle window = windowHandle;
        // Cleared before destroyWindow, so the destroy message's handler finds no handle and does
        // not destroy the window a second time.
        windowHandle = nullptr;
        os::destroyWindow(window);
    }
    // The content went down with the window.
    childView = nullptr;
    // True only when the destructor has counted the last object out.
    if (liveWindowCount == 0 && windowClassRegistered) {
        os::unregisterWindowClass(windowClassName);
        windowClassRegistered = false;
    }
}

void Win32Window::show()
{
    if (windowHandle)
        os::showWindow(windowHandle, os::showNormal);
}

void Win32Window::enableQuitOnClose(bool quitOnClose)
{
    quitWhenDestroyed = quitOnClose;
}

os::Rect Win32Window::clientRect() const
{
    os::Rect rect{0, 0, 0, 0};
    if (windowHandle)
        os::getClientRect(windowHandle, &rect);
    return rect;
}

void Win32Window::embedView(os::WindowHandle content)
{
    childView = content;
    os::setParent(content, windowHandle);
    const os::Rect frame = clientRect();
    os::moveWindow(content, frame.left, frame.top, width(frame), height(frame), true);
    os::setFocus(content);
}

os::MessageResult Win32Window::windowProcedure(os::WindowHandle window, std::uint32_t message, os::WParam wparam,
                                               os::LParam lparam)
{
    // This message arrives while createWindow is still running, so windowHandle is set before
    // createWindow returns. Messages sent before it find no user data and get the default
    // handling.
    if (message == os::message::nonClientCreate) {
        auto *self = static_cast<Win32Window *>(os::creationParameter(lparam));
        os::setWindowUserData(window, self);
        enableNonClientDpiScaling(window);
        self->windowHandle = window;
    } else if (auto *self = static_cast<Win32Window *>(os::windowUserData(window))) {
        return self->handleMessage(window, message, wparam, lparam);
    }
    return os::defaultWindowProcedure(window, message, wparam, lparam);
}

os::MessageResult Win32Window::handleMessage(os::WindowHandle window, std::uint32_t message, os::WParam wparam,
                                             os::LParam lparam)
{
    switch (message) {
    // The system is destroying the window, for example through the close button. Clearing the
    // handle stops destroy from destroying it again; the quit message then ends runMessageLoop
    // with 0.
    case os::message::destroy:
        windowHandle = nullptr;
        destroy();
        if (quitWhenDestroyed)
            os::postQuitMessage(0);
        return 0;
    case os::message::dpiChanged: {
        // Moving to a monitor with another DPI yields the rectangle the system suggests for the
        // new scale.
        const os::Rect suggested = os::suggestedWindowRect(lparam);
        os::setWindowPosition(window, nullptr, suggested.left, suggested.top, width(suggested), height(suggested),
                              os::positionNoZOrder | os::positionNoActivate);
        return 0;
    }
    case os::message::size:
        // Keeps the content filling the whole client area.
        if (childView) {
            const os::Rect frame = clientRect();
            os::moveWindow(childView, frame.left, frame.top, width(frame), height(frame), true);
        }
        return 0;
    case os::message::activate:
        if (childView)
            os::setFocus(childView);
        return 0;
    case os::message::dwmColorizationColorChanged:
        applyTitleBarTheme(window);
        return 0;
    default:
        // The window the message is for: once it is being destroyed, windowHandle is already
        // null, and its last messages still need the system's handling.
        return os::defaultWindowProcedure(window, message, wparam, lparam);
    }
}

bool Win32Window::onCreate()
{
    return true;
}

void Win32Window::onDestroy() {}

// A user value of 0 sets the dark-mode attribute to 1. A failed registry read leaves the title bar
// untouched.
void Win32Window::applyTitleBarTheme(os::WindowHandle window)
{
    const std::optional<bool> dark = darkTitleBarFor(os::readUserDword(personalizeKey, appsUseLightThemeValue));
    if (!dark)
        return;
    const os::Bool useDarkMode = *dark ? 1 : 0;
    os::setWindowAttribute(window, os::windowAttributeUseImmersiveDarkMode, &useDarkMode, sizeof useDarkMode);
}

} // namespace norvex::host
