// What a bad value from the host does: a NaN or infinite input sample, a
// finite one so large that the circuit overflows, a NaN parameter value. None
// may reach the host's mix, and none may stick in the chain's memories.

#include "engine/ParameterIDs.h"
#include "helpers/FailingLogger.h"
#include "helpers/ProcessorDriver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <tuple>
#include <utility>

using testing_helpers::renderBlocks;
using testing_helpers::setRaw;

namespace
{
    constexpr double kRate = 48000.0;
    constexpr int kBlock = 256;
    constexpr int kNumBlocks = 6;
    constexpr int kBadBlock = 2;
    constexpr size_t kBadBlockStart = static_cast<size_t> (kBadBlock * kBlock);

    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();

    // A guitar-like input: two partials, loud enough to drive the diodes.
    std::vector<float> signal()
    {
        std::vector<float> x (static_cast<size_t> (kBlock * kNumBlocks));
        for (size_t n = 0; n < x.size(); ++n)
        {
            const double t = static_cast<double> (n) / kRate;
            x[n] = static_cast<float> (0.3 * std::sin (2.0 * 3.141592653589793 * 220.0 * t)
                                       + 0.1 * std::sin (2.0 * 3.141592653589793 * 663.0 * t));
        }
        return x;
    }

    // Where the footswitch stands when the bad value arrives. The fades start
    // at the bad block and last 239 of its 256 samples ("Soft" at 48 kHz).
    enum class Footswitch
    {
        engaged,
        bypassed,
        fadingOut,
        fadingIn
    };

    const char* nameOf (Footswitch f)
    {
        switch (f)
        {
            case Footswitch::engaged:
                return "engaged";
            case Footswitch::bypassed:
                return "bypassed";
            case Footswitch::fadingOut:
                return "fadingOut";
            case Footswitch::fadingIn:
                return "fadingIn";
        }
        return "";
    }

    float bypassBefore (Footswitch f)
    {
        return f == Footswitch::bypassed || f == Footswitch::fadingIn ? 1.0f : 0.0f;
    }

    float bypassFromBadBlock (Footswitch f)
    {
        return f == Footswitch::bypassed || f == Footswitch::fadingOut ? 1.0f : 0.0f;
    }

    void prepare (Tarnhowl2Processor& processor, int oversamplingChoice, float bypass)
    {
        setRaw (processor, ParamIDs::oversampling, static_cast<float> (oversamplingChoice));
        setRaw (processor, ParamIDs::bypassMode, static_cast<float> (BypassMode::soft));
        setRaw (processor, ParamIDs::bypass, bypass);
        processor.prepareToPlay (kRate, kBlock);
    }

    // Bit for bit, so that a -0 for a 0 counts as a difference too.
    ::testing::AssertionResult sameBits (const std::vector<float>& actual, const std::vector<float>& expected)
    {
        if (actual.size() != expected.size())
            return ::testing::AssertionFailure() << "lengths " << actual.size() << " and " << expected.size();

        for (size_t i = 0; i < actual.size(); ++i)
            if (std::memcmp (&actual[i], &expected[i], sizeof (float)) != 0)
                return ::testing::AssertionFailure()
                       << "first difference at sample " << i << ": " << actual[i] << " instead of " << expected[i];

        return ::testing::AssertionSuccess();
    }

    ::testing::AssertionResult allFinite (const std::vector<float>& x)
    {
        for (size_t i = 0; i < x.size(); ++i)
            if (! std::isfinite (x[i]))
                return ::testing::AssertionFailure() << x[i] << " at sample " << i;

        return ::testing::AssertionSuccess();
    }

    float peakOfBlock (const std::vector<float>& x, int block)
    {
        float peak = 0.0f;
        for (int i = 0; i < kBlock; ++i)
            peak = std::max (peak, std::abs (x[static_cast<size_t> (block * kBlock + i)]));
        return peak;
    }

    // Renders the input in blocks through a stereo buffer: the blocks before
    // the bad one, then atBadBlock(), then the rest. Returns channel 0, after
    // checking that channel 1 carries the same.
    std::vector<float> render (Tarnhowl2Processor& processor, const std::vector<float>& input,
                               const std::function<void()>& atBadBlock)
    {
        const auto split = input.begin() + static_cast<long> (kBadBlockStart);
        auto out = renderBlocks (processor, { input.begin(), split }, kBlock);
        atBadBlock();
        const auto rest = renderBlocks (processor, { split, input.end() }, kBlock);

        out.left.insert (out.left.end(), rest.left.begin(), rest.left.end());
        out.right.insert (out.right.end(), rest.right.begin(), rest.right.end());
        EXPECT_TRUE (sameBits (out.right, out.left)) << "channel 1 carries channel 0";
        return out.left;
    }

    // The footswitch takes its position for the bad block at its start.
    std::vector<float> renderWithFootswitch (Tarnhowl2Processor& processor, const std::vector<float>& input,
                                             Footswitch footswitch)
    {
        return render (processor, input,
                       [&] { setRaw (processor, ParamIDs::bypass, bypassFromBadBlock (footswitch)); });
    }
}

//==============================================================================
// A NaN or an infinity in the input: from that block on, the output is
// exactly that of a processor that received 0 there.

namespace
{
    using BadSampleCase = std::tuple<float, int, Footswitch, int>; // value, position, footswitch, factor choice

    class BadInputSample : public ::testing::TestWithParam<BadSampleCase>
    {
    };

    std::string badSampleCaseName (const ::testing::TestParamInfo<BadSampleCase>& paramInfo)
    {
        const auto [value, position, footswitch, choice] = paramInfo.param;
        const std::string valueName = std::isnan (value) ? "NaN" : (value > 0.0f ? "plusInf" : "minusInf");
        return valueName + "_at" + std::to_string (position) + "_" + nameOf (footswitch) + "_"
               + std::to_string (2 << choice) + "x";
    }
}

TEST_P (BadInputSample, CountsAsZeroForTheDryAndTheProcessedPath)
{
    const auto [value, position, footswitch, choice] = GetParam();
    const auto clean = signal();
    const auto badIndex = kBadBlockStart + static_cast<size_t> (position);

    auto withBad = clean;
    withBad[badIndex] = value;
    auto withZero = clean;
    withZero[badIndex] = 0.0f;

    auto run = [&] (const std::vector<float>& input)
    {
        Tarnhowl2Processor processor;
        prepare (processor, choice, bypassBefore (footswitch));
        return renderWithFootswitch (processor, input, footswitch);
    };
    const auto outBad = run (withBad);
    const auto outZero = run (withZero);

    EXPECT_TRUE (allFinite (outBad));
    EXPECT_TRUE (sameBits (outBad, outZero));

    // Not two silences compared: the effect (or the dry signal) goes on.
    for (int b = kBadBlock; b < kNumBlocks; ++b)
        EXPECT_GT (peakOfBlock (outBad, b), 0.01f) << "block " << b;
}

INSTANTIATE_TEST_SUITE_P (ValuesPositionsFootswitchAndFactors, BadInputSample,
                          ::testing::Combine (::testing::Values (kNaN, kInf, -kInf),
                                              ::testing::Values (0, kBlock / 2, kBlock - 1),
                                              ::testing::Values (Footswitch::engaged, Footswitch::bypassed,
                                                                 Footswitch::fadingOut, Footswitch::fadingIn),
                                              ::testing::Values (0, 1, 2)),
                          badSampleCaseName);

//==============================================================================
// A finite sample so large that the circuit overflows: that block is silenced
// and the chain starts the next one exactly as a fresh preparation would.

namespace
{
    using OverflowCase = std::tuple<int, Footswitch, int>; // position, footswitch, factor choice

    class CircuitOverflow : public ::testing::TestWithParam<OverflowCase>
    {
    };

    std::string overflowCaseName (const ::testing::TestParamInfo<OverflowCase>& paramInfo)
    {
        const auto [position, footswitch, choice] = paramInfo.param;
        return "at" + std::to_string (position) + "_" + nameOf (footswitch) + "_" + std::to_string (2 << choice) + "x";
    }
}

TEST_P (CircuitOverflow, SilencesThatBlockAndTheNextStartsAsAfterAFreshPreparation)
{
    const auto [position, footswitch, choice] = GetParam();
    auto input = signal();
    input[kBadBlockStart + static_cast<size_t> (position)] = std::numeric_limits<float>::max();

    Tarnhowl2Processor overflowed;
    prepare (overflowed, choice, bypassBefore (footswitch));
    const auto out = renderWithFootswitch (overflowed, input, footswitch);

    EXPECT_TRUE (allFinite (out));
    EXPECT_EQ (peakOfBlock (out, kBadBlock), 0.0f) << "the block that overflowed is silent";

    // A processor prepared with the same settings just before the next block,
    // fed the same input from there.
    const auto nextStart = kBadBlockStart + static_cast<size_t> (kBlock);
    const std::vector<float> rest (input.begin() + static_cast<long> (nextStart), input.end());
    Tarnhowl2Processor fresh;
    prepare (fresh, choice, bypassFromBadBlock (footswitch));
    const auto freshOut = renderBlocks (fresh, rest, kBlock).left;

    const std::vector<float> outRest (out.begin() + static_cast<long> (nextStart), out.end());
    EXPECT_TRUE (sameBits (outRest, freshOut));
    EXPECT_GT (peakOfBlock (out, kBadBlock + 1), 0.01f);
}

INSTANTIATE_TEST_SUITE_P (PositionsFootswitchAndFactors, CircuitOverflow,
                          ::testing::Combine (::testing::Values (0, kBlock / 2, kBlock - 1),
                                              ::testing::Values (Footswitch::engaged, Footswitch::fadingOut,
                                                                 Footswitch::fadingIn),
                                              ::testing::Values (0, 1, 2)),
                          overflowCaseName);

TEST (CircuitOverflow, AHugeFiniteSampleLeavesEveryBlockAfterTheNextFiniteAndAudible)
{
    for (int choice : { 0, 1, 2 })
    {
        for (auto footswitch : { Footswitch::engaged, Footswitch::fadingIn })
        {
            SCOPED_TRACE (std::to_string (2 << choice) + "x " + nameOf (footswitch));
            auto input = signal();
            input[kBadBlockStart + kBlock / 2] = 1.0e30f;

            Tarnhowl2Processor processor;
            prepare (processor, choice, bypassBefore (footswitch));
            const auto out = renderWithFootswitch (processor, input, footswitch);

            EXPECT_TRUE (allFinite (out));
            for (int b = kBadBlock + 2; b < kNumBlocks; ++b)
                EXPECT_GT (peakOfBlock (out, b), 0.01f) << "block " << b;
        }
    }
}

//==============================================================================
// A NaN parameter value, delivered as a host's plug-in wrapper delivers it:
// the float ranges' limits let a NaN through to the raw value of "drive",
// "tone", "level" and "bypass" (the choices round it to an index). From that
// block on the output is exactly that of a processor that received 0.

namespace
{
    // Debug builds of the framework assert on a NaN in a range; a host's
    // Release build lets it through without a word, which is the road tested.
    class ToleratingRangeAssertions
    {
    public:
        ToleratingRangeAssertions() { juce::Logger::setCurrentLogger (&logger); }
        ~ToleratingRangeAssertions() { juce::Logger::setCurrentLogger (previous); }

    private:
        testing_helpers::FailingLogger logger { "juce_NormalisableRange.h" };
        juce::Logger* previous = juce::Logger::getCurrentLogger();
    };
}

TEST (NaNParameterValue, ActsLikeZeroAndNeverReachesTheCircuit)
{
    struct Case
    {
        const char* id;
        bool beforePrepare;
        bool audible; // a level of 0 is silence
    };
    const Case cases[] = {
        { ParamIDs::drive, false, true },  { ParamIDs::tone, false, true }, { ParamIDs::level, false, true },
        { ParamIDs::bypass, false, true }, { ParamIDs::drive, true, true }, { ParamIDs::tone, true, true },
        { ParamIDs::level, true, false },
    };

    const auto input = signal();

    for (const auto& c : cases)
    {
        for (int choice : { 0, 1, 2 })
        {
            SCOPED_TRACE (juce::String (c.id) + (c.beforePrepare ? " before prepare, " : " while playing, ")
                          + juce::String (2 << choice) + "x");

            // The output, and the raw value that the processor read.
            auto run = [&] (float normalised)
            {
                Tarnhowl2Processor processor;
                auto deliver = [&]
                {
                    // What a VST3 wrapper does with a host's value after its own range check.
                    ToleratingRangeAssertions tolerating;
                    processor.apvts.getParameter (c.id)->setValueNotifyingHost (normalised);
                };

                setRaw (processor, ParamIDs::level, 0.8f);
                setRaw (processor, ParamIDs::oversampling, static_cast<float> (choice));

                if (c.beforePrepare)
                    deliver();

                processor.prepareToPlay (kRate, kBlock);
                auto out = render (processor, input,
                                   [&]
                                   {
                                       if (! c.beforePrepare)
                                           deliver();
                                   });
                return std::make_pair (out, processor.apvts.getRawParameterValue (c.id)->load());
            };
            const auto [outNaN, rawNaN] = run (kNaN);
            const auto [outZero, rawZero] = run (0.0f);

            EXPECT_TRUE (std::isnan (rawNaN)) << "the NaN reaches the raw value";
            EXPECT_EQ (rawZero, 0.0f);
            EXPECT_TRUE (allFinite (outNaN));
            EXPECT_TRUE (sameBits (outNaN, outZero));
            if (c.audible)
            {
                EXPECT_GT (peakOfBlock (outNaN, kNumBlocks - 1), 0.01f);
            }
        }
    }
}
