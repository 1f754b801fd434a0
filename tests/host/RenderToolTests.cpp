// The render programs' own parts: their command line, the plucked-string
// signal, and the tool's refusal of settings it cannot honour.

#include "HostTestSupport.h"
#include "PluckedString.h"
#include "RenderOptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
    // Each option appears once, and "--param" appears twice. Both pairs are kept, in the order
    // given. The plugin path "a b.lv2" checks that a value containing a space is taken whole.
    TEST (RenderOptions, ReadsAFullCommandLine)
    {
        const auto parsed = tarnhowl::parseRenderOptions (
            { "--format",     "lv2",     "--plugin",       "a b.lv2", "--program", "5",       "--param",
              "drive=0.8",    "--param", "oversampling=2", "--rate",  "44100",     "--block", "64",
              "--seconds",    "1.5",     "--input",        "in.wav",  "--output",  "out.wav", "--order",
              "prepare-first" });
        // ASSERT stops the test before the empty options could be dereferenced, and the parser's
        // error text is printed on failure.
        ASSERT_TRUE (parsed.options) << parsed.error;
        const auto& options = *parsed.options;

        EXPECT_EQ (options.format, "lv2");
        EXPECT_EQ (options.pluginPath, "a b.lv2");
        EXPECT_EQ (options.program, 5);
        // "oversampling=2" arrives as 2.0f: every parameter value is read as a float, even for a
        // choice.
        const std::vector<std::pair<std::string, float>> expectedParameters { { "drive", 0.8f },
                                                                              { "oversampling", 2.0f } };
        EXPECT_EQ (options.parameters, expectedParameters);
        EXPECT_EQ (options.sampleRate, 44100.0);
        EXPECT_EQ (options.blockSize, 64);
        EXPECT_EQ (options.seconds, 1.5);
        EXPECT_EQ (options.inputPath, "in.wav");
        EXPECT_EQ (options.outputPath, "out.wav");
        // "--order prepare-first" turns parametersAfterPrepare on. The next test shows it is off
        // by default.
        EXPECT_TRUE (options.parametersAfterPrepare);
    }

    // Only the required "--output" is given, so every other field keeps its default: no program
    // (-1), no parameters, 48000 Hz, 512-sample blocks, 2 seconds and no input file.
    TEST (RenderOptions, DefaultsToTwoSecondsOfPluckAt48kInBlocksOf512WithParametersFirst)
    {
        const auto parsed = tarnhowl::parseRenderOptions ({ "--output", "out.wav" });
        ASSERT_TRUE (parsed.options) << parsed.error;

        EXPECT_EQ (parsed.options->program, -1);
        EXPECT_TRUE (parsed.options->parameters.empty());
        EXPECT_EQ (parsed.options->sampleRate, 48000.0);
        EXPECT_EQ (parsed.options->blockSize, 512);
        EXPECT_EQ (parsed.options->seconds, 2.0);
        EXPECT_TRUE (parsed.options->inputPath.empty());
        EXPECT_FALSE (parsed.options->parametersAfterPrepare);
    }

    TEST (RenderOptions, RejectsMalformedCommandLines)
    {
        // Each case breaks one rule. The empty list fails because "--output" is required. "512x"
        // shows a number must fill its whole token. "0" and "-48000" show that a zero block size
        // and a negative rate are refused.
        const std::vector<std::vector<std::string>> cases {
            {}, // no output
            { "--output" }, // missing value
            { "--output", "o.wav", "--format", "au" }, // unknown format
            { "--output", "o.wav", "--param", "drive" }, // no value
            { "--output", "o.wav", "--param", "=0.5" }, // no ID
            { "--output", "o.wav", "--param", "drive=loud" }, // not a number
            { "--output", "o.wav", "--block", "512x" }, // trailing text
            { "--output", "o.wav", "--block", "0" }, // empty blocks
            { "--output", "o.wav", "--rate", "-48000" },
            { "--output", "o.wav", "--order", "whenever" },
            { "--output", "o.wav", "--volume", "11" }, // unknown option
        };

        for (const auto& arguments : cases)
        {
            const auto parsed = tarnhowl::parseRenderOptions (arguments);
            // A refusal must give both no options and a non-empty message. The failing argument
            // list is printed with the result.
            EXPECT_FALSE (parsed.options) << ::testing::PrintToString (arguments);
            EXPECT_FALSE (parsed.error.empty()) << ::testing::PrintToString (arguments);
        }
    }

    // Root mean square of signal[start, start + length). The caller keeps the range inside the
    // signal and length above zero. For example, samples 0.5 and -0.5 give sqrt((0.25 + 0.25) / 2)
    // = 0.5.
    double rms (const std::vector<float>& signal, std::size_t start, std::size_t length)
    {
        double sum = 0.0;

        for (std::size_t i = start; i < start + length; ++i)
            sum += static_cast<double> (signal[i]) * static_cast<double> (signal[i]);

        return std::sqrt (sum / static_cast<double> (length));
    }

    TEST (PluckedString, IsAFreshPluckEveryHalfSecondThatDiesAway)
    {
        constexpr double kRate = 48000.0;
        // At 48 kHz, 24000 samples is one half-second note, and 2400 samples is a 50 ms window.
        constexpr std::size_t kNote = 24000;
        constexpr std::size_t kWindow = 2400;
        const auto signal = tarnhowl::makePluckedString (kRate, 4 * kNote);

        ASSERT_EQ (signal.size(), 4 * kNote);

        // max_element with a magnitude comparison finds the loudest sample of either sign, and abs
        // then drops its sign.
        const auto peak = std::abs (*std::max_element (signal.begin(), signal.end(),
                                                       [] (float a, float b) { return std::abs (a) < std::abs (b); }));
        EXPECT_GT (peak, 0.1f);
        EXPECT_LT (peak, 1.0f);

        for (std::size_t note = 0; note < 4; ++note)
        {
            // For note 2, the attack window is samples 48000 to 50399 and the tail is 69600 to
            // 71999, just before note 3 starts. Attack above four times the tail RMS (about 12 dB)
            // shows each note decays and the next starts afresh.
            const auto attack = rms (signal, note * kNote, kWindow);
            const auto tail = rms (signal, (note + 1) * kNote - kWindow, kWindow);
            EXPECT_GT (attack, 4.0 * tail) << "note " << note;
        }
    }

    TEST (PluckedString, GivesTheSameSamplesEveryTime)
    {
        // Equal vectors from two calls with the same rate and length show the signal has no
        // run-to-run variation.
        EXPECT_EQ (tarnhowl::makePluckedString (44100.0, 5000), tarnhowl::makePluckedString (44100.0, 5000));
    }

    // The tool ends with an error, rather than rendering something else.
    TEST (RenderTool, RefusesWhatItCannotRender)
    {
        const auto output = juce::File (juce::String (std::getenv ("HOME"))).getChildFile ("refused.wav");
        // A real built VST3, so the cases that use it fail for their settings rather than for a
        // missing plug-in.
        const auto vst3 = tarnhowl::test::bundleFor (tarnhowl::PluginFormatKind::vst3).getFullPathName();

        const std::vector<juce::StringArray> cases {
            { "--format", "vst3", "--plugin", "/nonexistent/Nothing.vst3" },
            { "--format", "vst3", "--plugin", vst3, "--param", "volume=11" },
            { "--format", "vst3", "--plugin", vst3, "--input", "/nonexistent/in.wav" },
            { "--plugin", vst3 },
            { "--format", "vst3", "--plugin", vst3, "--order", "prepare-first" },
        };

        // The list is copied per case, so prepending the tool's path and appending the shared
        // options leaves cases unchanged.
        for (auto arguments : cases)
        {
            arguments.insert (0, tarnhowl::test::renderTool().getFullPathName());
            // A 0.01 s length keeps any render that wrongly goes ahead short.
            arguments.addArray ({ "--seconds", "0.01", "--output", output.getFullPathName() });

            juce::ChildProcess process;
            ASSERT_TRUE (process.start (arguments));
            // All output is read first; the wait then only checks the tool ended within 60
            // seconds.
            const auto log = process.readAllProcessOutput();
            ASSERT_TRUE (process.waitForProcessToFinish (60000));
            EXPECT_NE (process.getExitCode(), 0u) << arguments.joinIntoString (" ");
            // A refusal names itself; a crash would not.
            EXPECT_TRUE (log.contains ("tarnhowl_render: ")) << arguments.joinIntoString (" ") << "\n" << log;
            // No output file may be left behind by a refusal.
            EXPECT_FALSE (output.exists()) << arguments.joinIntoString (" ");
        }
    }
}
