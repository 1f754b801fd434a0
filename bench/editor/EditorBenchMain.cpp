// Entry point of the editor benchmark. Run with the first-window flag, it is
// the fresh process whose first window a benchmark times, and does nothing
// else; otherwise it runs the benchmarks (the fresh processes inherit its
// private HOME).

#include "EditorWindow.h"
#include "FreshProcessWindow.h"
#include "bench/RunBenchmarks.h"

#include <cstring>

int main (int argc, char** argv)
{
    const auto entered = bench::Clock::now();
    bench::tolerateXErrors();

    if (argc == 2 && std::strcmp (argv[1], bench::kFirstWindowFlag) == 0)
        return bench::openFirstWindowAndReport (entered);

    return bench::runBenchmarks (argc, argv);
}
