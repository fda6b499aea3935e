#pragma once
// What the fuzz targets share: a broken rule ends the run loudly, so that libFuzzer keeps the
// input and the replay in `make test` fails on it.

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

} // namespace fuzz
