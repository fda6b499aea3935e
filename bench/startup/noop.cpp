// The start-up benchmark's own cost: a program that loads nothing and reports at once. The time
// from the parent's spawn to this report is in every figure of the benchmark.

#include "frame_watch.h"

int main()
{
    startupbench::reportFrame(startupbench::monotonicNs(), 0);
    return 0;
}
