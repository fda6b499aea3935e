#pragma once
// What the fuzz targets share: a broken rule ends the run loudly, so that libFuzzer keeps the
// input and the replay in `make test` fails on it; and what the leak check leaves out.

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace fuzz {

[[noreturn]] inline void fail(const std::string &rule, std::string_view detail = {})
{
    std::fprintf(stderr, "broken rule: %s\n%.*s\n", rule.c_str(), int(std::min<size_t>(detail.size(), 2000)),
                 detail.data());
    std::abort();
}

inline void check(bool holds, const std::string &rule, std::string_view detail = {})
{
    if (!holds)
        fail(rule, detail);
}

// The application that fonts and the image plug-ins need, offscreen. It stays to the end: past
// main(), the fuzzer's exit would take it down after what it holds.
inline void startApplication(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(*argc, *argv);
}

} // namespace fuzz

// The font database keeps fontconfig's patterns for every family and fallback it was asked for
// to the end of the process, where the leak check reads them as lost: a target's application,
// which owns them, is never taken down. What a target allocates per input is still checked.
// (One target a program: the header is included once in each.)
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
