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

    // Renders the input block by block through a stereo buffer, calling
    // beforeBlock (index) ahead of each; returns channel 0 and checks that
    // channel 1 carries the same.
    std::vector<float> render (Tarnhowl2Processor& processor, const std::vector<float>& input,
                               const std::function<void (int)>& beforeBlock = {})
    {
        std::vector<float> out (input.size());
        juce::AudioBuffer<float> buffer (2, kBlock);
        juce::MidiBuffer midi;

        for (int b = 0; b * kBlock < static_cast<int> (input.size()); ++b)
        {
            if (beforeBlock)
                beforeBlock (b);

            const auto start = static_cast<size_t> (b * kBlock);
            buffer.copyFrom (0, 0, input.data() + start, kBlock);
            buffer.clear (1, 0, kBlock);
            processor.processBlock (buffer, midi);

            for (int i = 0; i < kBlock; ++i)
                EXPECT_EQ (std::memcmp (buffer.getReadPointer (0) + i, buffer.getReadPointer (1) + i, sizeof (float)),
                           0)
                    << "channel 1 differs at " << start + static_cast<size_t> (i);

            std::copy (buffer.getReadPointer (0), buffer.getReadPointer (0) + kBlock,
                       out.begin() + static_cast<long> (start));
        }

        return out;
    }

    // Bit for bit, so that a -0 for a 0 counts as a difference too.
    ::testing::AssertionResult sameBitsFrom (const std::vector<float>& actual, const std::vector<float>& expected,
                                             size_t from)
    {
        if (actual.size() != expected.size())
            return ::testing::AssertionFailure() << "lengths " << actual.size() << " and " << expected.size();

        for (size_t i = from; i < actual.size(); ++i)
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

    Tarnhowl2Processor bad, zero;
    std::vector<float> outputs[2];
    int which = 0;

    for (auto* processor : { &bad, &zero })
    {
        prepare (*processor, choice, bypassBefore (footswitch));
        outputs[which] = render (*processor, which == 0 ? withBad : withZero,
                                 [&, p = processor] (int b)
                                 {
                                     if (b == kBadBlock)
                                         setRaw (*p, ParamIDs::bypass, bypassFromBadBlock (footswitch));
                                 });
        ++which;
    }

    EXPECT_TRUE (allFinite (outputs[0]));
    EXPECT_TRUE (sameBitsFrom (outputs[0], outputs[1], 0));

    // Not two silences compared: the effect (or the dry signal) goes on.
    for (int b = kBadBlock; b < kNumBlocks; ++b)
        EXPECT_GT (peakOfBlock (outputs[0], b), 0.01f) << "block " << b;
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
    const auto out = render (overflowed, input,
                             [&] (int b)
                             {
                                 if (b == kBadBlock)
                                     setRaw (overflowed, ParamIDs::bypass, bypassFromBadBlock (footswitch));
                             });

    EXPECT_TRUE (allFinite (out));
    EXPECT_EQ (peakOfBlock (out, kBadBlock), 0.0f) << "the block that overflowed is silent";

    // A processor prepared with the same settings just before the next block,
    // fed the same input from there.
    const auto nextStart = kBadBlockStart + static_cast<size_t> (kBlock);
    const std::vector<float> rest (input.begin() + static_cast<long> (nextStart), input.end());
    Tarnhowl2Processor fresh;
    prepare (fresh, choice, bypassFromBadBlock (footswitch));
    const auto freshOut = render (fresh, rest);

    const std::vector<float> outRest (out.begin() + static_cast<long> (nextStart), out.end());
    EXPECT_TRUE (sameBitsFrom (outRest, freshOut, 0));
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
            const auto out = render (processor, input,
                                     [&] (int b)
                                     {
                                         if (b == kBadBlock)
                                             setRaw (processor, ParamIDs::bypass, bypassFromBadBlock (footswitch));
                                     });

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

            Tarnhowl2Processor nan, zero;
            std::vector<float> outputs[2];
            int which = 0;

            for (auto* processor : { &nan, &zero })
            {
                auto* parameter = processor->apvts.getParameter (c.id);
                ASSERT_NE (parameter, nullptr);
                const float normalised = which == 0 ? kNaN : 0.0f;
                auto deliver = [&]
                {
                    {
                        // What a VST3 wrapper does with a host's value after its own range check.
                        ToleratingRangeAssertions tolerating;
                        parameter->setValueNotifyingHost (normalised);
                    }
                    EXPECT_EQ (std::isnan (processor->apvts.getRawParameterValue (c.id)->load()), which == 0);
                };

                setRaw (*processor, ParamIDs::level, 0.8f);
                setRaw (*processor, ParamIDs::oversampling, static_cast<float> (choice));

                if (c.beforePrepare)
                    deliver();

                processor->prepareToPlay (kRate, kBlock);
                outputs[which] = render (*processor, input,
                                         [&] (int b)
                                         {
                                             if (b == kBadBlock && ! c.beforePrepare)
                                                 deliver();
                                         });
                ++which;
            }

            EXPECT_TRUE (allFinite (outputs[0]));
            EXPECT_TRUE (sameBitsFrom (outputs[0], outputs[1], 0));
            if (c.audible)
            {
                EXPECT_GT (peakOfBlock (outputs[0], kNumBlocks - 1), 0.01f);
            }
        }
    }
}
