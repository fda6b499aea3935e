// The engine over Qt Widgets: loads the application library, calls its entry, hosts the root
// view the application hands it, reports drawn frames and carries the message channels
// between the application and the native plug-ins.

#include "norvex/app_host.h"
#include "norvex/engine.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QLibrary>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct NorvexMethodCallState {
    std::function<void(const norvex::MethodResult &)> reply;
    bool answered = false;
};

struct NorvexPluginRegistrarState {
    NorvexEngineState *engine = nullptr;
    QString name;
};

namespace {

// Qt needs an application object before any widget; the host's windowing layer may have made
// one already.
void ensureApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "norvex-workspace";
    static char *argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

QString resolve(const char *relative)
{
    if (!relative || !*relative)
        return QString();
    const QString path = QString::fromUtf8(relative).replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QFileInfo(path).isAbsolute())
        return path;
    return QDir(QCoreApplication::applicationDirPath()).filePath(path);
}

// The view: the native child window that holds the application's root view.
class EngineView : public QWidget {
public:
    explicit EngineView(NorvexEngineState *engine) : m_engine(engine)
    {
        setObjectName(QStringLiteral("engineView"));
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    NorvexEngineState *engine() const { return m_engine; }

private:
    NorvexEngineState *m_engine;
};

// The frames the window shows, for a program that watches this one start (the start-up
// benchmark): with NORVEX_FRAME_REPORT_FD set to an open file descriptor, one line per frame
// drawn on screen, once that frame has been flushed:
//
//   frame <steady clock ns> <peak resident KiB>\t<object name>\t<object name>...
//
// naming the widgets painted in it that have an object name. Unset, nothing is installed.
class FrameReport : public QObject {
public:
    FrameReport(int fd, const bool *rendering) : m_rendering(rendering)
    {
        if (m_out.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle))
            qApp->installEventFilter(this);
    }

    static std::unique_ptr<FrameReport> fromEnvironment(const bool *rendering)
    {
        bool ok = false;
        const int fd = qEnvironmentVariableIntValue("NORVEX_FRAME_REPORT_FD", &ok);
        if (!ok || fd < 0)
            return nullptr;
        return std::make_unique<FrameReport>(fd, rendering);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The engine's own offscreen frame, which the host waits for before it shows its
        // window, is not one the user sees.
        if (event->type() != QEvent::Paint || *m_rendering || !watched->isWidgetType())
            return false;
        if (!m_pending) {
            m_pending = true;
            // After the paint the flush of the same repaint follows before the event loop
            // turns again.
            QTimer::singleShot(0, this, [this] { report(); });
        }
        const QString name = watched->objectName();
        if (!name.isEmpty() && !m_names.contains(name))
            m_names << name;
        return false;
    }

private:
    static long peakKb()
    {
#if defined(__linux__)
        std::ifstream status("/proc/self/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("VmHWM:", 0) == 0)
                return std::atol(line.c_str() + 6);
#endif
        return 0;
    }

    void report()
    {
        m_pending = false;
        const long long ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                 std::chrono::steady_clock::now().time_since_epoch())
                                 .count();
        QByteArray line = "frame " + QByteArray::number(ns) + ' ' + QByteArray::number(qint64(peakKb()));
        for (const QString &name : std::exchange(m_names, {}))
            line += '\t' + name.toUtf8().replace('\t', ' ').replace('\n', ' ');
        line += '\n';
        m_out.write(line);
    }

    QFile m_out;
    const bool *m_rendering;
    bool m_pending = false;
    QStringList m_names;
};

} // namespace

struct NorvexEngineState : public norvex::AppHost {
    QStringList arguments;
    QString assets;
    QString appLibraryPath;
    QString entryName;
    QPointer<EngineView> view;
    QPointer<QWidget> root;
    QHash<QString, std::pair<NorvexMethodHandler, void *>> channels;
    QHash<QString, NorvexPluginRegistrarState *> registrars;
    std::vector<std::pair<NorvexFrameCallback, void *>> frameCallbacks;
    bool framePending = false;
    bool renderingOffscreen = false;
    std::unique_ptr<FrameReport> frameReport = FrameReport::fromEnvironment(&renderingOffscreen);

    ~NorvexEngineState() override
    {
        qDeleteAll(registrars);
    }

    QStringList entryArguments() const override { return arguments; }
    QString assetsPath() const override { return assets; }

    void runApp(QWidget *widget) override
    {
        if (!view)
            return;
        if (root)
            root->deleteLater();
        root = widget;
        widget->setParent(view);
        view->layout()->addWidget(widget);
        if (framePending)
            scheduleFrame();
    }

    void invokeMethod(const QString &channel, const QString &method, const QByteArray &argumentsJson,
                      std::function<void(const norvex::MethodResult &)> reply) override
    {
        auto *call = new NorvexMethodCallState;
        call->reply = std::move(reply);
        const auto it = channels.constFind(channel);
        if (it == channels.constEnd() || !it->first) {
            NorvexMethodCallRespondNotImplemented(call);
            return;
        }
        const QByteArray name = method.toUtf8();
        const QByteArray args = argumentsJson.isEmpty() ? QByteArray("null") : argumentsJson;
        it->first(call, name.constData(), args.constData(), it->second);
    }

    void exit(int code) override
    {
        std::fflush(stdout);
        std::fflush(stderr);
        std::exit(code);
    }

    // A frame is drawn once the application has a root view: it is laid out and painted into
    // an offscreen image, so that the host can show its window with content in it.
    void scheduleFrame()
    {
        framePending = true;
        QTimer::singleShot(0, view, [this] { drawFrame(); });
    }

    void drawFrame()
    {
        if (!view || !root || !framePending)
            return;
        framePending = false;
        if (view->layout())
            view->layout()->activate();
        QImage frame(view->size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&frame);
        renderingOffscreen = true;
        view->render(&painter);
        renderingOffscreen = false;
        painter.end();
        auto callbacks = std::move(frameCallbacks);
        frameCallbacks.clear();
        for (const auto &[callback, user] : callbacks)
            callback(user);
    }
};

struct NorvexViewControllerState {
    std::unique_ptr<NorvexEngineState> engine;
};

extern "C" {

NorvexViewControllerRef NorvexViewControllerCreate(int width, int height, const NorvexProjectRecord *project)
{
    ensureApplication();
    auto fail = [](const QString &why) -> NorvexViewControllerRef {
        if (!why.isEmpty())
            std::fprintf(stderr, "%s\n", why.toLocal8Bit().constData());
        std::fprintf(stderr, "Failed to create view controller.\n");
        std::fflush(stderr);
        return nullptr;
    };
    if (!project)
        return fail(QString());

    auto engine = std::make_unique<NorvexEngineState>();
    for (int i = 0; i < project->entry_argument_count; ++i)
        engine->arguments << QString::fromUtf8(project->entry_arguments[i] ? project->entry_arguments[i] : "");
    engine->assets = resolve(project->assets_path);
    engine->appLibraryPath = resolve(project->app_library_path);
    engine->entryName = QString::fromUtf8(project->entry_point && *project->entry_point ? project->entry_point
                                                                                         : NORVEX_APP_DEFAULT_ENTRY);

    if (engine->appLibraryPath.isEmpty() || !QFileInfo::exists(engine->appLibraryPath))
        return fail(QStringLiteral("The application library %1 is missing.").arg(engine->appLibraryPath));

    // The library stays loaded for the rest of the process: its classes outlive the view.
    QLibrary library(engine->appLibraryPath);
    library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (!library.load())
        return fail(library.errorString());
    auto entry = reinterpret_cast<norvex::AppEntry>(library.resolve(engine->entryName.toUtf8().constData()));
    if (!entry)
        return fail(QStringLiteral("The application library has no entry %1.").arg(engine->entryName));

    engine->view = new EngineView(engine.get());
    // The size comes in physical pixels; the view is laid out in logical ones.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;
    engine->view->resize(std::max(int(width / ratio), 1), std::max(int(height / ratio), 1));

    auto *controller = new NorvexViewControllerState;
    controller->engine = std::move(engine);
    entry(controller->engine.get());
    return controller;
}

void NorvexViewControllerRelease(NorvexViewControllerRef controller)
{
    if (!controller)
        return;
    if (controller->engine && controller->engine->view)
        delete controller->engine->view.data();
    delete controller;
}

NorvexEngineRef NorvexViewControllerGetEngine(NorvexViewControllerRef controller)
{
    return controller ? controller->engine.get() : nullptr;
}

NorvexViewRef NorvexViewControllerGetView(NorvexViewControllerRef controller)
{
    if (!controller || !controller->engine || !controller->engine->view)
        return nullptr;
    return reinterpret_cast<NorvexViewRef>(controller->engine->view.data());
}

void NorvexViewControllerForceRedraw(NorvexViewControllerRef controller)
{
    if (!controller || !controller->engine || !controller->engine->view)
        return;
    controller->engine->view->update();
    controller->engine->scheduleFrame();
}

bool NorvexViewControllerHandleTopLevelMessage(NorvexViewControllerRef, NorvexNativeWindow, uint32_t, uintptr_t,
                                               intptr_t, intptr_t *)
{
    // Input reaches the view through the windowing layer directly; no top-level message needs
    // the engine's attention first.
    return false;
}

NorvexNativeWindow NorvexViewGetNativeWindow(NorvexViewRef view)
{
    return reinterpret_cast<QWidget *>(view);
}

void NorvexEngineReloadSystemFonts(NorvexEngineRef engine)
{
    if (!engine || !engine->view)
        return;
    // Re-setting the application font re-resolves every widget's font against the families
    // installed now.
    QApplication::setFont(QApplication::font());
    engine->view->update();
}

void NorvexEngineSetNextFrameCallback(NorvexEngineRef engine, NorvexFrameCallback callback, void *user_data)
{
    if (!engine || !callback)
        return;
    engine->frameCallbacks.emplace_back(callback, user_data);
}

NorvexPluginRegistrarRef NorvexEngineGetPluginRegistrar(NorvexEngineRef engine, const char *plugin_name)
{
    if (!engine)
        return nullptr;
    const QString name = QString::fromUtf8(plugin_name ? plugin_name : "");
    auto it = engine->registrars.find(name);
    if (it == engine->registrars.end())
        it = engine->registrars.insert(name, new NorvexPluginRegistrarState{engine, name});
    return it.value();
}

unsigned NorvexGetDpiForMonitor(NorvexMonitor monitor)
{
    auto *screen = static_cast<QScreen *>(monitor);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 96;
    return unsigned(qRound(96.0 * screen->devicePixelRatio()));
}

void NorvexResyncOutputStreams(void)
{
    std::fflush(stdout);
    std::fflush(stderr);
}

void NorvexRegistrarSetMethodHandler(NorvexPluginRegistrarRef registrar, const char *channel,
                                     NorvexMethodHandler handler, void *user_data)
{
    if (!registrar || !registrar->engine || !channel)
        return;
    registrar->engine->channels.insert(QString::fromUtf8(channel), {handler, user_data});
}

NorvexViewRef NorvexRegistrarGetView(NorvexPluginRegistrarRef registrar)
{
    if (!registrar || !registrar->engine || !registrar->engine->view)
        return nullptr;
    return reinterpret_cast<NorvexViewRef>(registrar->engine->view.data());
}

static void answer(NorvexMethodCallRef call, norvex::MethodResult result)
{
    if (!call || call->answered)
        return;
    call->answered = true;
    auto reply = std::move(call->reply);
    delete call;
    if (reply)
        reply(result);
}

void NorvexMethodCallRespondSuccess(NorvexMethodCallRef call, const char *result_json)
{
    norvex::MethodResult r;
    r.kind = norvex::MethodResult::Kind::Success;
    r.json = QByteArray(result_json ? result_json : "null");
    answer(call, std::move(r));
}

void NorvexMethodCallRespondError(NorvexMethodCallRef call, const char *code, const char *message)
{
    norvex::MethodResult r;
    r.kind = norvex::MethodResult::Kind::Error;
    r.errorCode = QString::fromUtf8(code ? code : "");
    r.errorMessage = QString::fromUtf8(message ? message : "");
    answer(call, std::move(r));
}

void NorvexMethodCallRespondNotImplemented(NorvexMethodCallRef call)
{
    answer(call, norvex::MethodResult{});
}

} // extern "C"
