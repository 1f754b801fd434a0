#pragma once

// What both fuzz targets share: a private HOME, the JUCE runtime, one
// processor, and the invariants that every input must leave intact.

#include "engine/ParameterIDs.h"
#include "engine/PluginProcessor.h"
#include "helpers/PrivateHome.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace fuzz
{
    // Framework assertions are not findings here (the sanitizers are), and
    // logging each one would slow the fuzzer down.
    class SilentLogger final : public juce::Logger
    {
        void logMessage (const juce::String&) override {}
    };

    // Set up once per process, before the first input: HOME points at a fresh
    // temporary folder because the preset manager creates its folder under
    // $HOME/.config.
    class Environment
    {
    public:
        Environment()
        {
            homeFolder = testing_helpers::usePrivateHome ("tarnhowl-fuzz");
            juce::Logger::setCurrentLogger (&logger);
            processor = std::make_unique<Tarnhowl2Processor>();
        }

        ~Environment()
        {
            processor.reset();
            juce::Logger::setCurrentLogger (nullptr);

            if (homeFolder.exists())
                homeFolder.deleteRecursively();
        }

        juce::File homeFolder;
        juce::ScopedJuceInitialiser_GUI juceRuntime;
        SilentLogger logger;
        std::unique_ptr<Tarnhowl2Processor> processor;
    };

    // Ends the run with a report, like a sanitizer finding would.
    [[noreturn]] inline void fail (const char* what, const juce::String& detail = {})
    {
        std::fprintf (stderr, "INVARIANT BROKEN: %s %s\n", what, detail.toRawUTF8());
        std::abort();
    }

    // Every parameter finite, inside its range, and the stepped ones whole.
    inline void checkParameters (Tarnhowl2Processor& processor)
    {
        struct Range
        {
            const char* id;
            float maximum;
            bool stepped;
        };

        static constexpr Range kRanges[] = {
            { ParamIDs::drive, 1.0f, false },     { ParamIDs::tone, 1.0f, false },
            { ParamIDs::level, 1.0f, false },     { ParamIDs::bypass, 1.0f, true },
            { ParamIDs::bypassMode, 1.0f, true }, { ParamIDs::oversampling, 2.0f, true },
            { ParamIDs::diodeMode, 2.0f, true }
        };

        for (const auto& range : kRanges)
        {
            const auto value = processor.apvts.getRawParameterValue (range.id)->load();

            if (! std::isfinite (value) || value < 0.0f || value > range.maximum
                || (range.stepped && value != std::round (value)))
                fail ("parameter out of range:", juce::String (range.id) + " = " + juce::String (value));
        }
    }
}
