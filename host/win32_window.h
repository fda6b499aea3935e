#pragma once
// A DPI-aware top-level window that hosts one child window as its content. It registers its
// window class once, creates itself scaled to its monitor's DPI, routes the window's messages to
// the object, keeps the content sized and focused, follows the user's light or dark app theme in
// its title bar, and can end the message loop when it is destroyed.

#include "os/os.h"

#include <cstdint>
#include <optional>
#include <string>

namespace norvex::host {

struct WindowPlacement {
    int x;
    int y;
    int width;
    int height;
};

// Logical origin and size to physical pixels at `dpi` (96 at 100 %), truncated toward zero.
WindowPlacement scaledPlacement(int x, int y, unsigned width, unsigned height, unsigned dpi);

// Whether the title bar should be dark for the user's "AppsUseLightTheme" value; nothing when
// the value could not be read, so the title bar stays as the system draws it.
std::optional<bool> darkTitleBarFor(std::optional<std::uint32_t> appsUseLightTheme);

class Win32Window {
public:
    struct Point {
        int x;
        int y;
    };
    struct Size {
        unsigned width;
        unsigned height;
    };

    Win32Window();
    virtual ~Win32Window();
    Win32Window(const Win32Window &) = delete;
    Win32Window &operator=(const Win32Window &) = delete;

    // Creates the window hidden, with `origin` and `size` in logical units, and runs onCreate.
    bool create(const std::string &title, const Point &origin, const Size &size);
    void destroy();
    void show();
    void enableQuitOnClose(bool quitOnClose);
    os::Rect clientRect() const;
    void embedView(os::WindowHandle content);

    static os::MessageResult windowProcedure(os::WindowHandle window, std::uint32_t message, os::WParam wparam,
                                             os::LParam lparam);
    static void applyTitleBarTheme(os::WindowHandle window);

    static int liveWindows() { return liveWindowCount; }
    static bool isWindowClassRegistered() { return windowClassRegistered; }

protected:
    virtual os::MessageResult handleMessage(os::WindowHandle window, std::uint32_t message, os::WParam wparam,
                                            os::LParam lparam);
    virtual bool onCreate();
    virtual void onDestroy();

private:
    static inline int liveWindowCount = 0;
    static inline bool windowClassRegistered = false;

    bool quitWhenDestroyed = false;
    os::WindowHandle windowHandle = nullptr;
    os::WindowHandle childView = nullptr;
};

} // namespace norvex::host
