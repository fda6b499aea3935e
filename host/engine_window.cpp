#include "engine_window.h"

#include "native_plugins.h"

namespace norvex::host {

EngineWindow::EngineWindow(const ProjectRecord &project) : project(project) {}

EngineWindow::~EngineWindow()
{
    // While this object is still whole, so that the engine goes before the window does.
    destroy();
}

bool EngineWindow::onCreate()
{
    if (!Win32Window::onCreate())
        return false;

    const os::Rect frame = clientRect();
    const ProjectRecord::EngineRecord record(project);
    // reset() releases an earlier controller only after this one holds the new one.
    viewController.reset(NorvexViewControllerCreate(frame.right - frame.left, frame.bottom - frame.top, record.get()));
    if (!viewController)
        return false;
    NorvexEngineRef engine = NorvexViewControllerGetEngine(viewController.get());
    NorvexViewRef view = NorvexViewControllerGetView(viewController.get());
    if (!engine || !view)
        return false;

    registerNativePlugins(engine);
    embedView(NorvexViewGetNativeWindow(view));

    // The engine owns the callback and goes with viewController, so `this` outlives it.
    NorvexEngineSetNextFrameCallback(
        engine, [](void *window) { static_cast<EngineWindow *>(window)->show(); }, this);
    NorvexViewControllerForceRedraw(viewController.get());
    return true;
}

void EngineWindow::onDestroy()
{
    viewController.reset();
}

os::MessageResult EngineWindow::handleMessage(os::WindowHandle window, std::uint32_t message, os::WParam wparam,
                                              os::LParam lparam)
{
    if (viewController) {
        std::intptr_t result = 0;
        if (NorvexViewControllerHandleTopLevelMessage(viewController.get(), window, message, wparam, lparam, &result))
            return result;
    }
    if (message == os::message::fontChange && viewController)
        NorvexEngineReloadSystemFonts(NorvexViewControllerGetEngine(viewController.get()));
    return Win32Window::handleMessage(window, message, wparam, lparam);
}

} // namespace norvex::host
