// The plug-in must sound the same inside a host as it does in-process: the
// render tool plays the plucked string through the VST3 and the LV2 bundle,
// and both results must match the bare processor's render sample for sample.

#include "HostTestSupport.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace
{
    using tarnhowl::PluginFormatKind;

    constexpr float kTolerance = 1.0e-6f;
    constexpr int kRenderTimeoutMs = 120000;
    // 6000 samples: eleven full blocks of 512 and a shorter last one.
    const std::vector<const char*> kCommonArguments { "--rate", "48000", "--block", "512", "--seconds", "0.125" };
    constexpr int kExpectedSamples = 6000;
    // Guards against comparing two silent files.
    constexpr float kMinimumPeak = 0.01f;

    struct RenderCase
    {
        const char* name;
        std::vector<const char*> parameters; // "id=value", raw values
    };

    const std::vector<RenderCase> kRenderCases {
        { "FactoryDefault", {} },
        { "HeavyModernAt8x", { "drive=0.9", "oversampling=2", "diodeMode=1" } },
    };

    struct RenderResult
    {
        juce::AudioBuffer<float> audio;
        int latency = -1;
    };

    // Runs one render program; records a failure and returns nothing if it
    // fails or its output cannot be read.
    std::optional<RenderResult> runRender (const juce::File& program, juce::StringArray arguments,
                                           const juce::File& output)
    {
        arguments.insert (0, program.getFullPathName());
        arguments.addArray ({ "--output", output.getFullPathName() });

        juce::ChildProcess process;

        if (! process.start (arguments))
        {
            ADD_FAILURE() << "cannot start " << program.getFullPathName();
            return std::nullopt;
        }

        const auto log = process.readAllProcessOutput();

        if (! process.waitForProcessToFinish (kRenderTimeoutMs) || process.getExitCode() != 0)
        {
            ADD_FAILURE() << arguments.joinIntoString (" ") << " failed:\n" << log;
            return std::nullopt;
        }

        // The plug-in's own copy of JUCE logs its assertions to the render's
        // output, out of reach of this program's logger. A sanitizer's report
        // may come after the file is written, and JUCE reads a death by signal
        // as exit code 0: both are found in the output only.
        for (const auto& line : juce::StringArray::fromLines (log))
            if ((line.contains ("JUCE Assertion failure") && ! line.contains (tarnhowl::test::kToleratedAssertion))
                || line.contains ("Sanitizer"))
                ADD_FAILURE() << program.getFileName() << ": " << line;

        juce::WavAudioFormat wav;
        auto stream = output.createInputStream();
        std::unique_ptr<juce::AudioFormatReader> reader (
            stream != nullptr ? wav.createReaderFor (stream.release(), true) : nullptr);

        if (reader == nullptr)
        {
            ADD_FAILURE() << "cannot read " << output.getFullPathName();
            return std::nullopt;
        }

        RenderResult result;
        result.audio.setSize (static_cast<int> (reader->numChannels), static_cast<int> (reader->lengthInSamples));
        reader->read (&result.audio, 0, result.audio.getNumSamples(), 0, true, true);

        if (! log.contains ("latency: "))
        {
            ADD_FAILURE() << program.getFileName() << " reported no latency:\n" << log;
            return std::nullopt;
        }

        result.latency = log.fromFirstOccurrenceOf ("latency: ", false, false).getIntValue();
        return result;
    }

    class RenderComparisonTest : public ::testing::TestWithParam<std::tuple<PluginFormatKind, RenderCase>>
    {
    };

    std::string renderLabel (const ::testing::TestParamInfo<std::tuple<PluginFormatKind, RenderCase>>& info)
    {
        return tarnhowl::test::formatName (std::get<0> (info.param)) + "_" + std::get<1> (info.param).name;
    }

    TEST_P (RenderComparisonTest, HostedRenderEqualsTheInProcessRender)
    {
        const auto [format, renderCase] = GetParam();
        const auto folder = juce::File (juce::String (std::getenv ("HOME"))).getChildFile ("renders");
        ASSERT_TRUE (folder.createDirectory());

        juce::StringArray settings;

        for (const auto* argument : kCommonArguments)
            settings.add (argument);

        for (const auto* parameter : renderCase.parameters)
            settings.addArray ({ "--param", parameter });

        // JUCE's LV2 wrapper prepares every new instance before the host's
        // values reach it; the reference follows the same order there.
        auto referenceArguments = settings;
        referenceArguments.addArray ({ "--order", format == PluginFormatKind::lv2 ? "prepare-first" : "params-first" });

        auto hostedArguments = settings;
        hostedArguments.addArray ({ "--format", tarnhowl::test::formatName (format), "--plugin",
                                    tarnhowl::test::bundleFor (format).getFullPathName() });

        const auto stem = renderLabel ({ GetParam(), 0 });
        const auto reference = runRender (tarnhowl::test::inProcessRenderTool(), referenceArguments,
                                          folder.getChildFile (stem + "_reference.wav"));
        const auto hosted =
            runRender (tarnhowl::test::renderTool(), hostedArguments, folder.getChildFile (stem + "_hosted.wav"));
        ASSERT_TRUE (reference && hosted);

        ASSERT_EQ (reference->audio.getNumChannels(), 2);
        ASSERT_EQ (hosted->audio.getNumChannels(), 2);
        ASSERT_EQ (reference->audio.getNumSamples(), kExpectedSamples);
        ASSERT_EQ (hosted->audio.getNumSamples(), kExpectedSamples);
        EXPECT_GT (reference->audio.getMagnitude (0, 0, kExpectedSamples), kMinimumPeak);
        EXPECT_EQ (hosted->latency, reference->latency);

        for (int channel = 0; channel < 2; ++channel)
        {
            int worst = 0;
            float worstDifference = 0.0f;

            for (int i = 0; i < kExpectedSamples; ++i)
            {
                const float difference =
                    std::abs (hosted->audio.getSample (channel, i) - reference->audio.getSample (channel, i));

                if (difference > worstDifference)
                {
                    worstDifference = difference;
                    worst = i;
                }
            }

            EXPECT_LE (worstDifference, kTolerance) << "channel " << channel << ", sample " << worst;
        }
    }

    INSTANTIATE_TEST_SUITE_P (Renders, RenderComparisonTest,
                              ::testing::Combine (::testing::Values (PluginFormatKind::vst3, PluginFormatKind::lv2),
                                                  ::testing::ValuesIn (kRenderCases)),
                              renderLabel);
}
