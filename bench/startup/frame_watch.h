#pragma once
// How the start-up benchmark's own children (the floor, the program that does nothing) report,
// in the words the engine uses for the shipped program's frames: one line per frame, "frame
// <steady clock ns> <peak resident KiB>". They read the clock every process of the machine
// shares, so a figure runs from the parent's spawn of the child to the child's frame, with
// nothing of the pipe between them in it.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace startupbench {

inline long long monotonicNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// To the descriptor NORVEX_FRAME_REPORT_FD names, else to the standard output (where the other
// benchmarks that start the program that does nothing read it).
inline void reportFrame(long long ns, long kb)
{
    const char *fd = std::getenv("NORVEX_FRAME_REPORT_FD");
    char line[64];
    const int n = std::snprintf(line, sizeof line, "frame %lld %ld\n", ns, kb);
    if (::write(fd ? std::atoi(fd) : STDOUT_FILENO, line, size_t(n)) != n)
        std::_Exit(1);
}

} // namespace startupbench
