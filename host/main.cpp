// The host program: one top-level window holding the engine's view.

#include "norvex/engine.h"

#include <QApplication>
#include <QResizeEvent>
#include <QWidget>
#include <vector>
#include <string>

namespace {

class MainWindow : public QWidget {
public:
    NorvexViewControllerRef controller = nullptr;

protected:
    void resizeEvent(QResizeEvent *e) override
    {
        if (controller)
            if (auto *child = static_cast<QWidget *>(NorvexViewGetNativeWindow(NorvexViewControllerGetView(controller))))
                child->setGeometry(QRect(QPoint(0, 0), e->size()));
    }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    std::vector<std::string> args(argv + 1, argv + argc);
    std::vector<const char *> argp;
    for (const auto &a : args)
        argp.push_back(a.c_str());

    NorvexProjectRecord project{};
    project.struct_size = sizeof project;
    project.assets_path = "data/assets";
    project.icu_data_path = "data/icudtl.dat";
    project.app_library_path = "data/app.so";
    project.entry_argument_count = int(argp.size());
    project.entry_arguments = argp.data();

    MainWindow window;
    window.setWindowTitle(QStringLiteral("NORVEX Workspace"));
    window.setGeometry(10, 10, 1280, 720);
    window.controller = NorvexViewControllerCreate(1280, 720, &project);
    if (!window.controller)
        return 1;
    auto *child = static_cast<QWidget *>(NorvexViewGetNativeWindow(NorvexViewControllerGetView(window.controller)));
    child->setParent(&window);
    child->setGeometry(window.rect());
    child->show();
    NorvexEngineSetNextFrameCallback(
        NorvexViewControllerGetEngine(window.controller), [](void *w) { static_cast<QWidget *>(w)->show(); }, &window);
    NorvexViewControllerForceRedraw(window.controller);
    const int code = app.exec();
    NorvexViewControllerRelease(window.controller);
    return code;
}
