// Benchmark entry point. JUCE is initialised for the whole run, because the
// processor (its parameter tree starts a timer) needs it; a private HOME
// keeps the processors' presets file away from the user's.

#include "tests/helpers/PrivateHome.h"

#include <juce_events/juce_events.h>

#include <benchmark/benchmark.h>

int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    const auto home = testing_helpers::usePrivateHome ("tarnhowl-bench");

    {
        juce::ScopedJuceInitialiser_GUI juce;
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }

    home.deleteRecursively();
    return 0;
}
