#pragma once
// The main window: the engine's view as its content. Creating the window starts the engine
// with the application and the native plug-ins; the window stays hidden until the engine has
// drawn the application's first frame; destroying it shuts the engine down.

#include "project_record.h"
#include "win32_window.h"

#include "norvex/engine.h"

#include <memory>

namespace norvex::host {

class EngineWindow : public Win32Window {
public:
    explicit EngineWindow(const ProjectRecord &project);
    ~EngineWindow() override;

protected:
    os::MessageResult handleMessage(os::WindowHandle window, std::uint32_t message, os::WParam wparam,
                                    os::LParam lparam) override;
    bool onCreate() override;
    void onDestroy() override;

private:
    struct ReleaseViewController {
        void operator()(NorvexViewControllerRef controller) const { NorvexViewControllerRelease(controller); }
    };

    ProjectRecord project;
    std::unique_ptr<NorvexViewControllerState, ReleaseViewController> viewController;
};

} // namespace norvex::host
