// Benchmark entry point.

#include "bench/RunBenchmarks.h"

int main (int argc, char** argv)
{
    return bench::runBenchmarks (argc, argv);
}
