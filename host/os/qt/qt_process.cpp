// Console, debugger, COM, modules, command line and text conversion on this desktop.

#include "qt_layer.h"

#include <QByteArray>
#include <QFile>
#include <QStringEncoder>
#include <QStringView>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace norvex::os {

namespace {

// The caption and frame belong to the window manager here, which scales them itself.
Bool NORVEX_OS_SYSTEM_CALL enableNonClientDpiScaling(WindowHandle)
{
    return 1;
}

struct BuiltInModule {
    const char *name;
    const char *procedureName;
    void *procedure;
};

// The system libraries the host looks functions up in, as far as this desktop has them.
const BuiltInModule builtInModules[] = {
    {"user32.dll", "EnableNonClientDpiScaling", reinterpret_cast<void *>(&enableNonClientDpiScaling)},
};

} // namespace

const char consoleOutputDevice[] = "/dev/tty";

ModuleHandle loadLibrary(const char *name)
{
    if (!name)
        return nullptr;
    for (const BuiltInModule &module : builtInModules)
        if (QByteArray(name).compare(module.name, Qt::CaseInsensitive) == 0)
            return const_cast<BuiltInModule *>(&module);
    return nullptr;
}

void *findProcedure(ModuleHandle handle, const char *name)
{
    const auto *module = static_cast<const BuiltInModule *>(handle);
    if (!module || !name || std::strcmp(module->procedureName, name) != 0)
        return nullptr;
    return module->procedure;
}

bool freeLibrary(ModuleHandle handle)
{
    return handle != nullptr;
}

// A process here inherits the streams of the program that started it; an open standard error
// stream is that program's console.
bool attachToParentConsole()
{
    return fcntl(STDERR_FILENO, F_GETFD) != -1;
}

// A desktop program has no console of its own to ask for here.
bool allocateConsole()
{
    return false;
}

bool isDebuggerPresent()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
        if (line.startsWith("TracerPid:"))
            return line.mid(10).trimmed().toLongLong() != 0;
    return false;
}

int descriptorOf(std::FILE *stream)
{
    return stream ? fileno(stream) : -1;
}

int duplicateDescriptor(int from, int to)
{
    return dup2(from, to);
}

// Qt's objects need no apartment; the thread that makes the application object is the UI
// thread.
bool initializeComApartment()
{
    return false;
}

void uninitializeCom() {}

WideChar **commandLineArguments(int *count)
{
    if (!count)
        return nullptr;
    QFile file(QStringLiteral("/proc/self/cmdline"));
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    QByteArray commandLine = file.readAll();
    if (commandLine.isEmpty())
        return nullptr;
    if (!commandLine.endsWith('\0'))
        commandLine.append('\0');

    std::vector<std::u16string> arguments;
    for (const QByteArray &argument : commandLine.chopped(1).split('\0')) {
        const QString text = QString::fromLocal8Bit(argument);
        arguments.emplace_back(reinterpret_cast<const char16_t *>(text.utf16()), std::size_t(text.size()));
    }

    // One block, pointers first and the texts after them, released with one free.
    std::size_t bytes = (arguments.size() + 1) * sizeof(WideChar *);
    for (const std::u16string &argument : arguments)
        bytes += (argument.size() + 1) * sizeof(WideChar);
    auto **block = static_cast<WideChar **>(std::malloc(bytes));
    if (!block)
        return nullptr;
    auto *text = reinterpret_cast<WideChar *>(block + arguments.size() + 1);
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        block[i] = text;
        std::memcpy(text, arguments[i].c_str(), (arguments[i].size() + 1) * sizeof(WideChar));
        text += arguments[i].size() + 1;
    }
    block[arguments.size()] = nullptr;
    *count = int(arguments.size());
    return block;
}

void freeCommandLineArguments(WideChar **arguments)
{
    std::free(arguments);
}

int wideToUtf8(const WideChar *text, int length, char *buffer, int bufferSize)
{
    if (!text || length == 0 || length < -1 || bufferSize < 0 || (bufferSize > 0 && !buffer))
        return 0;
    const bool withZero = length == -1;
    const qsizetype count = withZero ? qsizetype(std::char_traits<char16_t>::length(text)) : length;
    QStringEncoder encoder(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
    QByteArray utf8 = encoder.encode(QStringView(text, count));
    if (encoder.hasError())
        return 0;
    if (withZero)
        utf8.append('\0');
    if (utf8.size() > INT_MAX)
        return 0;
    if (bufferSize == 0)
        return int(utf8.size());
    if (utf8.size() > bufferSize)
        return 0;
    std::memcpy(buffer, utf8.constData(), std::size_t(utf8.size()));
    return int(utf8.size());
}

} // namespace norvex::os
