// Entry point of the editor benchmark. Run with the first-window flag, it is
// the fresh process whose first window a benchmark times, and does nothing
// else. Otherwise JUCE is initialised for the whole run, because the
// processor (its parameter tree starts a timer) and the windows need it, and
// a private HOME keeps the processors' presets file away from the user's
// (the fresh processes inherit it).

#include "EditorWindow.h"
#include "FreshProcessWindow.h"
#include "tests/helpers/PrivateHome.h"

#include <juce_events/juce_events.h>

#include <benchmark/benchmark.h>

#include <cstring>

int main (int argc, char** argv)
{
    const auto entered = bench::Clock::now();
    bench::tolerateXErrors();

    if (argc == 2 && std::strcmp (argv[1], bench::kFirstWindowFlag) == 0)
        return bench::openFirstWindowAndReport (entered);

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
