/*
 * Process helpers used once at start-up. openDebugConsole redirects stdout and stderr to a new
 * console and then resynchronizes the C++ and engine streams. entryArgumentsFromCommandLine reads
 * the wide command line and converts each argument with toUtf8.
 */
#include "utils.h"

#include "norvex/engine.h"

#include <cstdio>
#include <iostream>
#include <string>

namespace norvex::host {

void openDebugConsole()
{
    if (!os::allocateConsole())
        return;
    // When stdout cannot be reopened on the console, descriptor 1 is pointed at stdout's
    // descriptor instead.
    if (!std::freopen(os::consoleOutputDevice, "w", stdout))
        os::duplicateDescriptor(os::descriptorOf(stdout), 1);
    // Errors follow the output when the console refuses a second stream.
    if (!std::freopen(os::consoleOutputDevice, "w", stderr))
        os::duplicateDescriptor(os::descriptorOf(stdout), 2);
    // Run after both reopens, so the C++ streams follow the redirected C streams.
    std::ios::sync_with_stdio();
    NorvexResyncOutputStreams();
}

std::vector<std::string> entryArgumentsFromCommandLine()
{
    int count = 0;
    os::WideChar **arguments = os::commandLineArguments(&count);
    if (!arguments)
        return {};
    std::vector<std::string> entryArguments;
    // Starts at 1 to skip the program path. The list from the system is freed only after every
    // argument has been copied.
    for (int i = 1; i < count; ++i)
        entryArguments.push_back(toUtf8(arguments[i]));
    os::freeCommandLineArguments(arguments);
    return entryArguments;
}

std::string toUtf8(const os::WideChar *text)
{
    if (!text)
        return {};
    // A length of -1 makes the call read up to the terminator and count it, so L"héllo" gives 7.
    const int lengthWithZero = os::wideToUtf8(text, -1, nullptr, 0);
    // 0 means the conversion failed and 1 means the text is empty; both give "".
    if (lengthWithZero <= 1)
        return {};
    const auto textLength = std::char_traits<os::WideChar>::length(text);
    std::string utf8(static_cast<std::size_t>(lengthWithZero - 1), '\0');
    // Given the exact length without the terminator, the call writes no zero, so all 6 bytes of
    // the example belong to the text.
    if (os::wideToUtf8(text, static_cast<int>(textLength), utf8.data(), lengthWithZero - 1) == 0)
        return {};
    return utf8;
}

} // namespace norvex::host
