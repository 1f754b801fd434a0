#pragma once

// What both benchmark programs do once their own start-up is over: JUCE is
// initialised for the whole run, because the processor (its parameter tree
// starts a timer) needs it, and a private HOME keeps the processors' presets
// file away from the user's.

#include "tests/helpers/PrivateHome.h"

#include <juce_events/juce_events.h>

#include <benchmark/benchmark.h>

namespace bench
{
    inline int runBenchmarks (int argc, char** argv)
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
}
