// The OS layer over the Windows API.

#include "os/os.h"

#include <windows.h>

#include <dwmapi.h>
#include <io.h>
#include <objbase.h>
#include <shellapi.h>

#include <cstddef>
#include <string>
#include <unordered_map>

namespace norvex::os {

// Implements the OS layer directly on Win32: each function forwards to its Windows API
// counterpart, converting UTF-8 arguments to UTF-16 with wide and casting handles. The
// static_asserts pin the layer's constants and structs to the Windows values and layouts, which
// lets Message, Rect and message parameters be reinterpret_cast to MSG and RECT instead of copied.
// Every class registered here uses forwardingProcedure, which finds the class procedure by class
// atom in classProcedures. classAtoms maps names back to atoms so unregistering can drop both
// entries.
static_assert(message::create == WM_CREATE && message::destroy == WM_DESTROY && message::size == WM_SIZE &&
              message::activate == WM_ACTIVATE && message::close == WM_CLOSE && message::quit == WM_QUIT &&
              message::fontChange == WM_FONTCHANGE && message::nonClientCreate == WM_NCCREATE &&
              message::nonClientDestroy == WM_NCDESTROY && message::dpiChanged == WM_DPICHANGED &&
              message::dwmColorizationColorChanged == WM_DWMCOLORIZATIONCOLORCHANGED);
static_assert(classStyleRedrawOnVerticalResize == CS_VREDRAW && classStyleRedrawOnHorizontalResize == CS_HREDRAW);
static_assert(windowStyleOverlappedWindow == WS_OVERLAPPEDWINDOW);
static_assert(positionNoZOrder == SWP_NOZORDER && positionNoActivate == SWP_NOACTIVATE);
static_assert(showNormal == SW_SHOWNORMAL && monitorDefaultToNearest == MONITOR_DEFAULTTONEAREST);
static_assert(windowAttributeUseImmersiveDarkMode == 20 && sizeof(Bool) == sizeof(BOOL));
static_assert(sizeof(WideChar) == sizeof(WCHAR));

// Field-by-field identity with RECT is what lets getClientRect pass a Rect pointer straight to
// GetClientRect.
static_assert(sizeof(Rect) == sizeof(RECT) && offsetof(Rect, left) == offsetof(RECT, left) &&
              offsetof(Rect, top) == offsetof(RECT, top) && offsetof(Rect, right) == offsetof(RECT, right) &&
              offsetof(Rect, bottom) == offsetof(RECT, bottom));
// Identical layout lets getMessage, translateMessage and dispatchMessage hand a Message to the
// system as an MSG.
static_assert(sizeof(Message) == sizeof(MSG) && offsetof(Message, window) == offsetof(MSG, hwnd) &&
              offsetof(Message, message) == offsetof(MSG, message) && offsetof(Message, wparam) == offsetof(MSG, wParam) &&
              offsetof(Message, lparam) == offsetof(MSG, lParam) && offsetof(Message, time) == offsetof(MSG, time) &&
              offsetof(Message, point) == offsetof(MSG, pt));
static_assert(sizeof(WParam) == sizeof(WPARAM) && sizeof(LParam) == sizeof(LPARAM) &&
              sizeof(MessageResult) == sizeof(LRESULT));

namespace {

std::wstring wide(const char *utf8)
{
    // A null or empty input, or one MultiByteToWideChar rejects (length 0), gives an empty string.
    if (!utf8 || !*utf8)
        return std::wstring();
    // With -1 as the input length, the count includes the terminator; "abc" gives 4, and the
    // resize then trims the string to 3.
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
    if (length <= 1)
        return std::wstring();
    std::wstring text(std::size_t(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8, -1, text.data(), length);
    text.resize(std::size_t(length - 1));
    return text;
}

HWND native(WindowHandle window)
{
    return static_cast<HWND>(window);
}

// The procedures of the classes registered here, by class atom; one system procedure forwards
// each window's messages to its class's procedure.
std::unordered_map<ATOM, WindowProcedure> &classProcedures()
{
    static std::unordered_map<ATOM, WindowProcedure> procedures;
    return procedures;
}

std::unordered_map<std::wstring, ATOM> &classAtoms()
{
    static std::unordered_map<std::wstring, ATOM> atoms;
    return atoms;
}

LRESULT CALLBACK forwardingProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    // The class atom identifies which registered procedure the window belongs to.
    const auto atom = static_cast<ATOM>(GetClassWord(window, GCW_ATOM));
    const auto found = classProcedures().find(atom);
    // Windows whose class has no stored procedure, for example one removed by
    // unregisterWindowClass, fall back to DefWindowProcW.
    if (found == classProcedures().end())
        return DefWindowProcW(window, message, wparam, lparam);
    return found->second(window, message, wparam, lparam);
}

} // namespace

bool registerWindowClass(const WindowClass &windowClass)
{
    if (!windowClass.name || !windowClass.procedure)
        return false;
    const std::wstring name = wide(windowClass.name);
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW description{};
    description.style = windowClass.style;
    // Every class shares the forwarding procedure; the caller's procedure is only stored in the
    // map once RegisterClassW succeeds.
    description.lpfnWndProc = forwardingProcedure;
    description.hInstance = instance;
    // The icon is the module resource numbered iconResource. The cursor is always the arrow, and
    // with no background brush the window's own painting covers the client area.
    description.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(windowClass.iconResource));
    description.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    description.hbrBackground = nullptr;
    description.lpszMenuName = nullptr;
    description.lpszClassName = name.c_str();
    const ATOM atom = RegisterClassW(&description);
    if (!atom)
        return false;
    classProcedures()[atom] = windowClass.procedure;
    classAtoms()[name] = atom;
    return true;
}

bool unregisterWindowClass(const char *name)
{
    const std::wstring className = wide(name);
    // The maps are cleared only after the system unregisters the class; a name missing from
    // classAtoms still returns true.
    if (!UnregisterClassW(className.c_str(), GetModuleHandleW(nullptr)))
        return false;
    if (const auto found = classAtoms().find(className); found != classAtoms().end()) {
        classProcedures().erase(found->second);
        classAtoms().erase(found);
    }
    return true;
}

WindowHandle createWindow(std::uint32_t extendedStyle, const char *className, const char *title, std::uint32_t style,
                          int x, int y, int width, int height, WindowHandle parent, void *creationParameter)
{
    // creationParameter becomes lpCreateParams in the CREATESTRUCTW that creationParameter reads
    // back during nonClientCreate and create.
    return CreateWindowExW(extendedStyle, wide(className).c_str(), wide(title).c_str(), style, x, y, width, height,
                           native(parent), nullptr, GetModuleHandleW(nullptr), creationParameter);
}

bool destroyWindow(WindowHandle window)
{
    return DestroyWindow(native(window)) != FALSE;
}

MessageResult defaultWindowProcedure(WindowHandle window, std::uint32_t message, WParam wparam, LParam lparam)
{
    return DefWindowProcW(native(window), message, wparam, lparam);
}

void *creationParameter(LParam createMessageParameter)
{
    // Valid for the lparam of nonClientCreate and create; a null lparam gives nullptr.
    const auto *creation = reinterpret_cast<const CREATESTRUCTW *>(createMessageParameter);
    return creation ? creation->lpCreateParams : nullptr;
}

Rect suggestedWindowRect(LParam dpiChangedParameter)
{
    const auto *rect = reinterpret_cast<const RECT *>(dpiChangedParameter);
    return rect ? Rect{rect->left, rect->top, rect->right, rect->bottom} : Rect{0, 0, 0, 0};
}

void setWindowUserData(WindowHandle window, void *data)
{
    // The data lives in the window's GWLP_USERDATA slot.
    SetWindowLongPtrW(native(window), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(data));
}

void *windowUserData(WindowHandle window)
{
    return reinterpret_cast<void *>(GetWindowLongPtrW(native(window), GWLP_USERDATA));
}

bool showWindow(WindowHandle window, int command)
{
    // ShowWindow reports the previous visibility, not success.
    return ShowWindow(native(window), command) != FALSE;
}

bool getClientRect(WindowHandle window, Rect *rect)
{
    return GetClientRect(native(window), reinterpret_cast<RECT *>(rect)) != FALSE;
}

WindowHandle setParent(WindowHandle child, WindowHandle parent)
{
    return SetParent(native(child), native(parent));
}

bool moveWindow(WindowHandle window, int x, int y, int width, int height, bool repaint)
{
    return MoveWindow(native(window), x, y, width, height, repaint ? TRUE : FALSE) != FALSE;
}

bool setWindowPosition(WindowHandle window, WindowHandle insertAfter, int x, int y, int width, int height,
                       std::uint32_t flags)
{
    return SetWindowPos(native(window), native(insertAfter), x, y, width, height, flags) != FALSE;
}

WindowHandle setFocus(WindowHandle window)
{
    return SetFocus(native(window));
}

int getMessage(Message *message)
{
    // The result is positive for an ordinary message, 0 for quit and -1 on error.
    return GetMessageW(reinterpret_cast<MSG *>(message), nullptr, 0, 0);
}

bool translateMessage(const Message *message)
{
    return TranslateMessage(reinterpret_cast<const MSG *>(message)) != FALSE;
}

MessageResult dispatchMessage(const Message *message)
{
    return DispatchMessageW(reinterpret_cast<const MSG *>(message));
}

void postQuitMessage(int exitCode)
{
    PostQuitMessage(exitCode);
}

MonitorHandle monitorFromPoint(Point point, std::uint32_t fallback)
{
    return MonitorFromPoint(POINT{point.x, point.y}, fallback);
}

bool setWindowAttribute(WindowHandle window, std::uint32_t attribute, const void *value, std::uint32_t size)
{
    return SUCCEEDED(DwmSetWindowAttribute(native(window), attribute, value, size));
}

std::optional<std::uint32_t> readUserDword(const char *subKey, const char *valueName)
{
    DWORD value = 0;
    DWORD size = sizeof value;
    // Only REG_DWORD values are accepted; a missing key, a missing value or another type gives
    // nullopt.
    const LSTATUS status = RegGetValueW(HKEY_CURRENT_USER, wide(subKey).c_str(), wide(valueName).c_str(),
                                        RRF_RT_REG_DWORD, nullptr, &value, &size);
    if (status != ERROR_SUCCESS)
        return std::nullopt;
    return value;
}

ModuleHandle loadLibrary(const char *name)
{
    return LoadLibraryW(wide(name).c_str());
}

void *findProcedure(ModuleHandle module, const char *name)
{
    return reinterpret_cast<void *>(GetProcAddress(static_cast<HMODULE>(module), name));
}

bool freeLibrary(ModuleHandle module)
{
    return FreeLibrary(static_cast<HMODULE>(module)) != FALSE;
}

bool attachToParentConsole()
{
    return AttachConsole(ATTACH_PARENT_PROCESS) != FALSE;
}

bool allocateConsole()
{
    return AllocConsole() != FALSE;
}

bool isDebuggerPresent()
{
    return IsDebuggerPresent() != FALSE;
}

// The console output device name, for reopening a standard stream on the attached console.
const char consoleOutputDevice[] = "CONOUT$";

int descriptorOf(std::FILE *stream)
{
    return _fileno(stream);
}

int duplicateDescriptor(int from, int to)
{
    return _dup2(from, to);
}

bool initializeComApartment()
{
    return SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
}

void uninitializeCom()
{
    CoUninitialize();
}

WideChar **commandLineArguments(int *count)
{
    // The array must be released with freeCommandLineArguments; the call returns null on failure.
    return CommandLineToArgvW(GetCommandLineW(), count);
}

void freeCommandLineArguments(WideChar **arguments)
{
    LocalFree(arguments);
}

int wideToUtf8(const WideChar *text, int length, char *buffer, int bufferSize)
{
    // WC_ERR_INVALID_CHARS makes invalid UTF-16 fail with 0 instead of substituting; a bufferSize
    // of 0 returns the size needed.
    return WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, length, buffer, bufferSize, nullptr, nullptr);
}

} // namespace norvex::os
