// A small engine for checking the Windows program: the embedding interface of norvex/engine.h
// over plain Win32. Its view is a child window that paints a charcoal page; a forced redraw
// draws a frame offscreen (the host's window is still hidden and gets no WM_PAINT), then runs
// the next-frame callbacks. It loads no application code: the application library only has to
// exist. For the Wine run it appends what a check needs to the file $NORVEX_TEST_REPORT
// ("key=value" lines: the entry arguments, the plug-in registrars and channels, and at the
// first frame the window's placement, its DPI and its visibility before and after the
// callbacks), and with $NORVEX_TEST_CLOSE_AFTER_FIRST_FRAME=1 it closes the window then, as a
// user would.

#include "norvex/engine.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Has no members: no method call object is created in this engine.
struct NorvexMethodCallState {};

struct NorvexPluginRegistrarState {
    // Lets NorvexRegistrarSetMethodHandler reach the engine's channel map.
    NorvexEngineState *engine = nullptr;
    std::string name;
};

// All of one engine's state, owned by its view controller. The view's window data points here, so
// the address must stay fixed while the view exists.
struct NorvexEngineState {
    HWND parking = nullptr; // holds the view until the host parents it
    HWND view = nullptr;
    // Callbacks for the next drawn frame; each runs once and is then dropped.
    std::vector<std::pair<NorvexFrameCallback, void *>> frameCallbacks;
    // One registrar per plug-in name. The unique_ptr keeps each registrar's address stable while
    // the map grows.
    std::map<std::string, std::unique_ptr<NorvexPluginRegistrarState>> registrars;
    // Keyed by channel name; a later handler for the same channel replaces the earlier one.
    std::map<std::string, std::pair<NorvexMethodHandler, void *>> channels;
    // Gates the reports that are made only at the first frame.
    bool firstFrameDrawn = false;
};

struct NorvexViewControllerState {
    // Held by value, so the engine handed out by NorvexViewControllerGetEngine lives exactly as
    // long as the controller.
    NorvexEngineState engine;
};

namespace {

// Taken from the application's private message range, so it cannot be mistaken for a system
// message.
constexpr UINT drawFrameMessage = WM_APP + 1;
constexpr wchar_t viewClassName[] = L"NorvexTestEngineView";

void report(const std::string &line)
{
    // Without the variable, or with it empty, nothing is reported.
    const char *path = std::getenv("NORVEX_TEST_REPORT");
    if (!path || !*path)
        return;
    // Opening and closing the file for each line means every reported line is written out by the
    // time report returns.
    if (std::FILE *file = std::fopen(path, "ab")) {
        std::fprintf(file, "%s\n", line.c_str());
        std::fclose(file);
    }
}

std::wstring wide(const char *utf8)
{
    // The count includes the terminator, so 1 means an empty text and 0 means a failed conversion;
    // both give an empty result.
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
    if (length <= 1)
        return std::wstring();
    std::wstring text(std::size_t(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8, -1, text.data(), length);
    // Drops the terminator that the conversion wrote into the last slot.
    text.resize(std::size_t(length - 1));
    return text;
}

std::wstring programFolder()
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    // Keeps the path up to and including its last separator. With no separator, npos + 1 wraps to
    // 0 and the folder is empty.
    const std::wstring program(path, length);
    return program.substr(0, program.find_last_of(L"\\/") + 1);
}

void paint(HDC dc, const RECT &area)
{
    HBRUSH charcoal = CreateSolidBrush(RGB(0x1F, 0x1F, 0x24));
    FillRect(dc, &area, charcoal);
    DeleteObject(charcoal);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0xD4, 0xAF, 0x37));
    RECT text = area;
    DrawTextW(dc, L"NORVEX Workspace", -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void reportFirstFrame(HWND root, const char *when)
{
    report(std::string("visible-") + when + "=" + (IsWindowVisible(root) ? "1" : "0"));
}

// Draws the page into an offscreen bitmap that is then thrown away, so a frame is drawn even while
// no WM_PAINT arrives.
void drawFrame(NorvexEngineState &engine)
{
    RECT area;
    GetClientRect(engine.view, &area);
    HDC screen = GetDC(engine.view);
    HDC memory = CreateCompatibleDC(screen);
    // Each side is at least 1 pixel, so a view with an empty client area still gets a bitmap.
    HBITMAP frame = CreateCompatibleBitmap(screen, std::max(1L, area.right), std::max(1L, area.bottom));
    HGDIOBJ previous = SelectObject(memory, frame);
    paint(memory, area);
    SelectObject(memory, previous);
    DeleteObject(frame);
    DeleteDC(memory);
    ReleaseDC(engine.view, screen);

    HWND root = GetAncestor(engine.view, GA_ROOT);
    const bool first = !engine.firstFrameDrawn;
    engine.firstFrameDrawn = true;
    if (first) {
        RECT window;
        GetWindowRect(root, &window);
        // The window line has the form "window=left,top,widthxheight" in screen coordinates, and
        // the view line gives the client size.
        report("window=" + std::to_string(window.left) + "," + std::to_string(window.top) + "," +
               std::to_string(window.right - window.left) + "x" + std::to_string(window.bottom - window.top));
        report("view=" + std::to_string(area.right) + "x" + std::to_string(area.bottom));
        report("dpi=" + std::to_string(NorvexGetDpiForMonitor(MonitorFromWindow(root, MONITOR_DEFAULTTONEAREST))));
        reportFirstFrame(root, "before-first-frame");
    }
    // Moving the list out first means callbacks that register new ones are kept for the next
    // frame. clear makes the moved-from vector certainly empty.
    auto callbacks = std::move(engine.frameCallbacks);
    engine.frameCallbacks.clear();
    for (const auto &[callback, userData] : callbacks)
        callback(userData);
    // Asks for a WM_PAINT without erasing the background; the page paint covers the whole area
    // anyway.
    InvalidateRect(engine.view, nullptr, FALSE);
    if (first) {
        reportFirstFrame(root, "after-first-frame");
        const char *close = std::getenv("NORVEX_TEST_CLOSE_AFTER_FIRST_FRAME");
        if (close && std::string(close) == "1")
            PostMessageW(root, WM_CLOSE, 0, 0);
    }
}

LRESULT CALLBACK viewProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    // Still 0 at WM_NCCREATE, which stores the creation parameter. The parking window is created
    // with none, so its data stays null.
    auto *engine = reinterpret_cast<NorvexEngineState *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
    case WM_NCCREATE:
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW *>(lparam)->lpCreateParams));
        break;
    case WM_PAINT: {
        PAINTSTRUCT paintState;
        HDC dc = BeginPaint(window, &paintState);
        RECT area;
        GetClientRect(window, &area);
        paint(dc, area);
        EndPaint(window, &paintState);
        return 0;
    }
    case drawFrameMessage:
        // Only the view draws frames; the parking window's null data fails the check.
        if (engine && engine->view == window)
            drawFrame(*engine);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

bool registerViewClass()
{
    // Runs once per process; a failed registration is remembered and never retried.
    static const bool registered = [] {
        WNDCLASSW description{};
        description.lpfnWndProc = viewProcedure;
        description.hInstance = GetModuleHandleW(nullptr);
        description.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        description.lpszClassName = viewClassName;
        return RegisterClassW(&description) != 0;
    }();
    return registered;
}

NorvexViewControllerRef fail(const std::string &why)
{
    if (!why.empty())
        std::fprintf(stderr, "%s\n", why.c_str());
    std::fprintf(stderr, "Failed to create view controller.\n");
    std::fflush(stderr);
    return nullptr;
}

} // namespace

extern "C" {

NorvexViewControllerRef NorvexViewControllerCreate(int width, int height, const NorvexProjectRecord *project)
{
    if (!project || project->struct_size < sizeof(NorvexProjectRecord) || !project->app_library_path)
        return fail("No project record.");
    std::wstring library = wide(project->app_library_path);
    // A path without a drive letter, such as "data\app.so", is taken relative to the program's
    // folder.
    if (library.size() < 2 || library[1] != L':')
        library = programFolder() + library;
    if (GetFileAttributesW(library.c_str()) == INVALID_FILE_ATTRIBUTES)
        return fail(std::string("The application library ") + project->app_library_path + " is missing.");
    if (!registerViewClass())
        return fail("The view's window class cannot be registered.");

    report("argument-count=" + std::to_string(project->entry_argument_count));
    for (int i = 0; i < project->entry_argument_count; ++i)
        report(std::string("argument=") + (project->entry_arguments[i] ? project->entry_arguments[i] : ""));

    auto controller = std::make_unique<NorvexViewControllerState>();
    NorvexEngineState &engine = controller->engine;
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    // A hidden, zero-size popup window that keeps the view parented until the host reparents it.
    engine.parking = CreateWindowExW(0, viewClassName, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr);
    engine.view = CreateWindowExW(0, viewClassName, L"", WS_CHILD | WS_VISIBLE, 0, 0, std::max(width, 1),
                                  std::max(height, 1), engine.parking, nullptr, instance, &engine);
    if (!engine.parking || !engine.view) {
        if (engine.parking)
            DestroyWindow(engine.parking);
        // The controller's unique_ptr frees the state on this return.
        return fail("The view's window cannot be created.");
    }
    // The caller owns the controller from here and gives it back through
    // NorvexViewControllerRelease.
    return controller.release();
}

void NorvexViewControllerRelease(NorvexViewControllerRef controller)
{
    if (!controller)
        return;
    // Destroying a parent window also destroys its child windows. A view already reparented into a
    // destroyed host window is therefore gone, and IsWindow skips it.
    if (IsWindow(controller->engine.view))
        DestroyWindow(controller->engine.view);
    if (IsWindow(controller->engine.parking))
        DestroyWindow(controller->engine.parking);
    delete controller;
}

NorvexEngineRef NorvexViewControllerGetEngine(NorvexViewControllerRef controller)
{
    return controller ? &controller->engine : nullptr;
}

NorvexViewRef NorvexViewControllerGetView(NorvexViewControllerRef controller)
{
    return controller && controller->engine.view ? reinterpret_cast<NorvexViewRef>(controller->engine.view) : nullptr;
}

void NorvexViewControllerForceRedraw(NorvexViewControllerRef controller)
{
    if (controller && controller->engine.view)
        PostMessageW(controller->engine.view, drawFrameMessage, 0, 0);
}

bool NorvexViewControllerHandleTopLevelMessage(NorvexViewControllerRef, NorvexNativeWindow, uint32_t, uintptr_t,
                                               intptr_t, intptr_t *)
{
    // Reports every top-level message as unhandled.
    return false;
}

NorvexNativeWindow NorvexViewGetNativeWindow(NorvexViewRef view)
{
    // Views are window handles cast to the view type, so this cast undoes the one in
    // NorvexViewControllerGetView.
    return reinterpret_cast<HWND>(view);
}

void NorvexEngineReloadSystemFonts(NorvexEngineRef engine)
{
    if (engine && engine->view)
        InvalidateRect(engine->view, nullptr, FALSE);
}

void NorvexEngineSetNextFrameCallback(NorvexEngineRef engine, NorvexFrameCallback callback, void *user_data)
{
    if (engine && callback)
        engine->frameCallbacks.emplace_back(callback, user_data);
}

NorvexPluginRegistrarRef NorvexEngineGetPluginRegistrar(NorvexEngineRef engine, const char *plugin_name)
{
    if (!engine)
        return nullptr;
    const std::string name = plugin_name ? plugin_name : "";
    // operator[] inserts an empty entry for a new name, and a null name is treated as "". Repeated
    // calls with one name return the same registrar and report it only once.
    auto &registrar = engine->registrars[name];
    if (!registrar) {
        registrar = std::make_unique<NorvexPluginRegistrarState>(NorvexPluginRegistrarState{engine, name});
        report("registrar=" + name);
    }
    return registrar.get();
}

unsigned NorvexGetDpiForMonitor(NorvexMonitor monitor)
{
    using GetDpiForMonitor = HRESULT(WINAPI *)(HMONITOR, int, UINT *, UINT *);
    unsigned dpi = 0;
    // Prefers Shcore's per-monitor DPI, then falls back to the screen's horizontal DPI, and
    // finally to 96 if both give 0.
    if (HMODULE shcore = LoadLibraryW(L"Shcore.dll")) {
        if (auto query = reinterpret_cast<GetDpiForMonitor>(reinterpret_cast<void *>(GetProcAddress(shcore, "GetDpiForMonitor")))) {
            UINT x = 0, y = 0;
            if (SUCCEEDED(query(static_cast<HMONITOR>(monitor), 0 /* effective DPI */, &x, &y)))
                dpi = x;
        }
        FreeLibrary(shcore);
    }
    if (dpi == 0) {
        HDC screen = GetDC(nullptr);
        dpi = unsigned(GetDeviceCaps(screen, LOGPIXELSX));
        ReleaseDC(nullptr, screen);
    }
    return dpi ? dpi : 96;
}

void NorvexResyncOutputStreams(void)
{
    // Flushes the C streams only; this engine keeps no stream state of its own.
    std::fflush(stdout);
    std::fflush(stderr);
}

void NorvexRegistrarSetMethodHandler(NorvexPluginRegistrarRef registrar, const char *channel,
                                     NorvexMethodHandler handler, void *user_data)
{
    if (!registrar || !registrar->engine || !channel)
        return;
    // Every call is reported, so a channel registered twice appears twice in the report.
    registrar->engine->channels[channel] = {handler, user_data};
    report(std::string("channel=") + channel);
}

NorvexViewRef NorvexRegistrarGetView(NorvexPluginRegistrarRef registrar)
{
    // Every registrar of an engine returns that engine's one view.
    return registrar && registrar->engine ? reinterpret_cast<NorvexViewRef>(registrar->engine->view) : nullptr;
}

// No application sends calls here, so no call is ever answered; the functions only link.
void NorvexMethodCallRespondSuccess(NorvexMethodCallRef, const char *) {}
void NorvexMethodCallRespondError(NorvexMethodCallRef, const char *, const char *) {}
void NorvexMethodCallRespondNotImplemented(NorvexMethodCallRef) {}

} // extern "C"
