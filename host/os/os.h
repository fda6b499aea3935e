#pragma once
// The operating-system layer of the host: exactly the window, message, monitor, console,
// process, registry and title-bar operations the host program uses, with the meaning and the
// numbers of the Windows API. The Windows build implements it over the Windows API itself
// (os/windows); on other desktops it is implemented over Qt's windowing (os/qt), so the host
// code above it is the same on both.
//
// Handles are opaque. Texts that the host passes in are UTF-8; texts that the system hands out
// (the command line) are UTF-16, as on Windows.

#include <cstdint>
#include <cstdio>
#include <optional>

namespace norvex::os {

#if defined(_WIN32)
using WideChar = wchar_t;
#else
using WideChar = char16_t;
#endif
static_assert(sizeof(WideChar) == 2, "the system's wide texts are UTF-16");

// Functions that the system exports by name (looked up with findProcedure) use the system's
// calling convention, which differs from the default one only on 32-bit Windows.
#if defined(_WIN32) && !defined(_WIN64)
#define NORVEX_OS_SYSTEM_CALL __stdcall
#else
#define NORVEX_OS_SYSTEM_CALL
#endif

using WindowHandle = void *;
using MonitorHandle = void *;
using ModuleHandle = void *;
using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using MessageResult = std::intptr_t;
using Bool = std::int32_t;

using WindowProcedure = MessageResult (*)(WindowHandle window, std::uint32_t message, WParam wparam,
                                          LParam lparam);

struct Point {
    std::int32_t x;
    std::int32_t y;
};

// Left, top, right and bottom edges in physical pixels (right and bottom exclusive).
struct Rect {
    std::int32_t left;
    std::int32_t top;
    std::int32_t right;
    std::int32_t bottom;
};

struct Message {
    WindowHandle window;
    std::uint32_t message;
    WParam wparam;
    LParam lparam;
    std::uint32_t time;
    Point point;
};

// Window messages, numbered as on Windows so that the engine sees the same codes everywhere.
namespace message {
inline constexpr std::uint32_t create = 0x0001;
inline constexpr std::uint32_t destroy = 0x0002;
inline constexpr std::uint32_t size = 0x0005;
inline constexpr std::uint32_t activate = 0x0006;
inline constexpr std::uint32_t close = 0x0010;
inline constexpr std::uint32_t quit = 0x0012;
inline constexpr std::uint32_t fontChange = 0x001D;
inline constexpr std::uint32_t nonClientCreate = 0x0081;
inline constexpr std::uint32_t nonClientDestroy = 0x0082;
inline constexpr std::uint32_t dpiChanged = 0x02E0;
inline constexpr std::uint32_t dwmColorizationColorChanged = 0x0320;
} // namespace message

// Class styles: redraw the whole window when its width or its height changes.
inline constexpr std::uint32_t classStyleRedrawOnVerticalResize = 0x0001;
inline constexpr std::uint32_t classStyleRedrawOnHorizontalResize = 0x0002;
// Window style: caption, system menu, sizing frame, minimise and maximise boxes.
inline constexpr std::uint32_t windowStyleOverlappedWindow = 0x00CF0000;
// setWindowPosition flags.
inline constexpr std::uint32_t positionNoZOrder = 0x0004;
inline constexpr std::uint32_t positionNoActivate = 0x0010;
// showWindow command.
inline constexpr int showNormal = 1;
// monitorFromPoint fallback: the nearest monitor when none contains the point.
inline constexpr std::uint32_t monitorDefaultToNearest = 0x0002;
// The window attribute that asks for a dark title bar (a Bool).
inline constexpr std::uint32_t windowAttributeUseImmersiveDarkMode = 20;

enum class StandardCursor { arrow };

struct WindowClass {
    const char *name;
    std::uint32_t style;
    WindowProcedure procedure;
    int iconResource; // an icon resource of the program
    StandardCursor cursor;
};

// ---- window classes, windows and messages -------------------------------------------------

bool registerWindowClass(const WindowClass &windowClass);
bool unregisterWindowClass(const char *name);

// Sends nonClientCreate and create to the class's procedure before it returns; both carry
// `creationParameter`, which creationParameter() reads back from their lparam.
WindowHandle createWindow(std::uint32_t extendedStyle, const char *className, const char *title,
                          std::uint32_t style, int x, int y, int width, int height, WindowHandle parent,
                          void *creationParameter);
bool destroyWindow(WindowHandle window);
MessageResult defaultWindowProcedure(WindowHandle window, std::uint32_t message, WParam wparam, LParam lparam);

void *creationParameter(LParam createMessageParameter);
// The window rectangle that a dpiChanged message suggests.
Rect suggestedWindowRect(LParam dpiChangedParameter);

void setWindowUserData(WindowHandle window, void *data);
void *windowUserData(WindowHandle window);

bool showWindow(WindowHandle window, int command);
bool getClientRect(WindowHandle window, Rect *rect);
WindowHandle setParent(WindowHandle child, WindowHandle parent);
bool moveWindow(WindowHandle window, int x, int y, int width, int height, bool repaint);
bool setWindowPosition(WindowHandle window, WindowHandle insertAfter, int x, int y, int width, int height,
                       std::uint32_t flags);
WindowHandle setFocus(WindowHandle window);

// 1 with a message, 0 with the quit message, -1 when the thread's messages cannot be read.
int getMessage(Message *message);
bool translateMessage(const Message *message);
MessageResult dispatchMessage(const Message *message);
void postQuitMessage(int exitCode);

// ---- monitors and the title bar ------------------------------------------------------------

MonitorHandle monitorFromPoint(Point point, std::uint32_t fallback);
bool setWindowAttribute(WindowHandle window, std::uint32_t attribute, const void *value, std::uint32_t size);

// A DWORD value of the current user's registry; nothing when it is missing or of another type.
std::optional<std::uint32_t> readUserDword(const char *subKey, const char *valueName);

// ---- modules ---------------------------------------------------------------------------------

ModuleHandle loadLibrary(const char *name);
void *findProcedure(ModuleHandle module, const char *name);
bool freeLibrary(ModuleHandle module);

// ---- console, debugger, COM ------------------------------------------------------------------

bool attachToParentConsole();
bool allocateConsole();
bool isDebuggerPresent();
// The device that writes to the process's console.
extern const char consoleOutputDevice[];
int descriptorOf(std::FILE *stream);
int duplicateDescriptor(int from, int to);

// Whether the thread now holds a single-threaded apartment that uninitializeCom must end.
bool initializeComApartment();
void uninitializeCom();

// ---- command line and text -------------------------------------------------------------------

// The process's command line split by the system's rules, program path first; release it
// with freeCommandLineArguments. Null when it cannot be split.
WideChar **commandLineArguments(int *count);
void freeCommandLineArguments(WideChar **arguments);

// UTF-16 to UTF-8, refusing invalid UTF-16 (an unpaired surrogate). `length` -1 converts up to
// and including the terminating zero. With `bufferSize` 0 returns the bytes needed; returns 0
// on any failure, as the system's conversion does.
int wideToUtf8(const WideChar *text, int length, char *buffer, int bufferSize);

} // namespace norvex::os

// The program's entry: the Unicode GUI entry on Windows (its arguments are not used), main
// elsewhere.
#if defined(_WIN32)
#define NORVEX_OS_PROGRAM_ENTRY \
    extern "C" int NORVEX_OS_SYSTEM_CALL wWinMain(void *, void *, wchar_t *, int)
#else
#define NORVEX_OS_PROGRAM_ENTRY int main()
#endif
