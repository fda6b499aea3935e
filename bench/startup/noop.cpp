// The start-up benchmark's own cost: a program that loads nothing and reports at once. The time
// from the parent's spawn to this report is in every figure of the benchmark.

#include <chrono>
#include <cstdio>

int main()
{
    const long long ns =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    std::printf("frame %lld 0\n", ns);
    std::fflush(stdout);
    return 0;
}
