// Behaviour of the processing chain: bypass, oversampling and voice changes,
// latency, channel handling and parameter limits.

#include "engine/ParameterIDs.h"
#include "helpers/MessageLoop.h"
#include "helpers/ProcessorDriver.h"
#include "helpers/PulseArrival.h"

#include <gtest/gtest.h>

#include <cmath>

using testing_helpers::renderBlocks;
using testing_helpers::setRaw;

namespace
{
    constexpr double kPi = 3.141592653589793;

    // A plucked note: decaying harmonics of 196 Hz.
    std::vector<float> pluck (double rate, int numSamples)
    {
        std::vector<float> x (static_cast<size_t> (numSamples));
        for (int n = 0; n < numSamples; ++n)
        {
            const double t = n / rate;
            double sum = 0.0;
            // Harmonic k has amplitude 1/k and decays at 1 + 0.4k per second, so upper harmonics
            // die out faster. At t = 1 s, harmonic 1 is scaled by e^-1.4 and harmonic 8 by e^-4.2.
            // The signal is deterministic, so two processors fed the same slices see identical
            // input.
            for (int k = 1; k <= 8; ++k)
                sum += (1.0 / k) * std::exp (-t * (1.0 + 0.4 * k)) * std::sin (2.0 * kPi * 196.0 * k * t);
            x[static_cast<size_t> (n)] = static_cast<float> (0.4 * sum);
        }
        return x;
    }

    std::vector<float> slice (const std::vector<float>& x, size_t start, size_t length)
    {
        // The caller must keep start + length within x.size(), because the iterators are built
        // without checking. The result is a new vector, so it can be altered without touching x.
        return { x.begin() + static_cast<long> (start), x.begin() + static_cast<long> (start + length) };
    }

    // One block of the given input through the processor; returns channel 0
    // and checks that every other channel carries the same.
    std::vector<float> processOneBlock (Tarnhowl2Processor& processor, const std::vector<float>& input)
    {
        // The whole input goes to renderBlocks as a single block. An empty input still passes a
        // block size of 1, never 0.
        return renderBlocks (processor, input, static_cast<int> (std::max<size_t> (input.size(), 1))).left;
    }

    int reportedLatency (Tarnhowl2Processor& processor)
    {
        // A new latency is visible only after posted messages are delivered, as the listener test
        // below shows. So the messages are flushed first, and the expectation records whether
        // delivery succeeded.
        EXPECT_TRUE (testing_helpers::deliverPostedMessages());
        return processor.getLatencySamples();
    }

    // What the pedal passes when bypassed: the input delayed by the latency
    // it reports, so that the host's compensation keeps it in time.
    std::vector<float> delayedSlice (const std::vector<float>& x, size_t start, size_t length, int delay)
    {
        // Samples before the delay stay at zero. For example, with delay 4 and start 0, y[0..3]
        // are 0 and y[4] = x[0]. With start 256, y[0] = x[252].
        std::vector<float> y (length, 0.0f);
        for (size_t i = 0; i < length; ++i)
            if (start + i >= static_cast<size_t> (delay))
                y[i] = x[start + i - static_cast<size_t> (delay)];
        return y;
    }
}

TEST (ProcessingChain, HardBypassIsImmediateAndTheCircuitResumesWhereItStopped)
{
    constexpr int block = 256;
    const auto input = pluck (48000.0, block * 12);

    // a: engaged for blocks 0-3, bypassed 4-7, engaged again from block 8.
    // b: never bypassed, and never sees the input of blocks 4-7.
    Tarnhowl2Processor a, b;
    for (auto* p : { &a, &b })
    {
        // A bypassMode of 1 selects the hard switch, which the later test names "Hard". Both
        // processors get it, so their engaged output is comparable block for block.
        setRaw (*p, ParamIDs::bypassMode, 1.0f);
        p->prepareToPlay (48000.0, block);
    }

    auto blockOf = [&] (int index) { return slice (input, static_cast<size_t> (index * block), block); };

    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (processOneBlock (a, blockOf (i)), processOneBlock (b, blockOf (i)));

    const int latency = reportedLatency (a);
    EXPECT_EQ (latency, 4);

    // Hard bypass acts within the block it is set in. Block 4 is already the dry input, delayed by
    // the 4 reported samples, so it starts with the last 4 input samples of block 3.
    setRaw (a, ParamIDs::bypass, 1.0f);
    for (int i = 4; i < 8; ++i)
        EXPECT_EQ (processOneBlock (a, blockOf (i)),
                   delayedSlice (input, static_cast<size_t> (i * block), block, latency))
            << "block " << i << " must be the dry input, delayed by the latency";

    setRaw (a, ParamIDs::bypass, 0.0f);
    // b never processed blocks 4-7, yet it matches a from block 8. This holds only if a's circuit
    // was left untouched, neither fed nor reset, while bypassed.
    for (int i = 8; i < 12; ++i)
        EXPECT_EQ (processOneBlock (a, blockOf (i)), processOneBlock (b, blockOf (i))) << "block " << i;
}

TEST (ProcessingChain, SoftBypassFadesOverTheHostSampleCountThenBypassesFully)
{
    struct Case
    {
        double rate;
        int fadeSamples;
    };
    // Each case pairs a rate with the number of samples the soft fade takes at that rate.
    const Case cases[] = { { 44100.0, 220 }, { 48000.0, 239 }, { 96000.0, 479 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        constexpr int block = 1024;
        const auto input = pluck (c.rate, block * 4);

        Tarnhowl2Processor processor;
        // A strong drive makes the processed signal differ clearly from the dry one, so a sample
        // that is still fading cannot match the dry value by chance.
        setRaw (processor, ParamIDs::drive, 0.8f);
        processor.prepareToPlay (c.rate, block);
        const int latency = reportedLatency (processor);
        processOneBlock (processor, slice (input, 0, block));

        setRaw (processor, ParamIDs::bypass, 1.0f);
        const auto fading = processOneBlock (processor, slice (input, block, block));
        const auto dry = delayedSlice (input, block, block, latency);

        // The wet gain reaches zero on the fadeSamples-th sample. At 48 kHz, samples 0-237 still
        // hold some wet signal, and sample 238 is the first to equal the dry input exactly.
        for (int i = 0; i < c.fadeSamples - 1; ++i)
            ASSERT_NE (fading[static_cast<size_t> (i)], dry[static_cast<size_t> (i)]) << "still fading at " << i;
        for (int i = c.fadeSamples - 1; i < block; ++i)
            ASSERT_EQ (fading[static_cast<size_t> (i)], dry[static_cast<size_t> (i)]) << "fade over at " << i;

        // The next whole block must be pure delayed input, with no leftover of the fade.
        EXPECT_EQ (processOneBlock (processor, slice (input, 2 * block, block)),
                   delayedSlice (input, 2 * block, block, latency));
    }
}

TEST (ProcessingChain, SwitchingToHardDuringASoftFadeCompletesItAtOnce)
{
    constexpr int block = 100;
    const auto input = pluck (48000.0, block * 3);

    Tarnhowl2Processor processor;
    processor.prepareToPlay (48000.0, block);
    processOneBlock (processor, slice (input, 0, block));

    setRaw (processor, ParamIDs::bypass, 1.0f);
    const auto fading = processOneBlock (processor, slice (input, block, block));
    // At 48 kHz the fade takes 239 samples, so after this 100-sample block it is only partway
    // done.
    EXPECT_NE (fading, slice (input, block, block)) << "the soft fade lasts longer than one block";

    // Selecting hard mid-fade must finish the fade before the next block, leaving it fully dry.
    setRaw (processor, ParamIDs::bypassMode, 1.0f);
    EXPECT_EQ (processOneBlock (processor, slice (input, 2 * block, block)),
               delayedSlice (input, 2 * block, block, reportedLatency (processor)));
}

TEST (ProcessingChain, ChoicesMadeWhileBypassedApplyWhenTheEffectReturns)
{
    struct Case
    {
        const char* id;
        float value;
        int latencyAfter;
    };
    // Oversampling choices 1 and 2 both raise the latency from 4 to 6. A diode mode change leaves
    // it at 4.
    const Case cases[] = { { ParamIDs::oversampling, 1.0f, 6 },
                           { ParamIDs::oversampling, 2.0f, 6 },
                           { ParamIDs::diodeMode, 2.0f, 4 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " " + juce::String (c.value));
        constexpr int block = 128;
        const auto input = pluck (48000.0, block * 8);
        auto blockOf = [&] (int index) { return slice (input, static_cast<size_t> (index * block), block); };

        Tarnhowl2Processor a, b;
        for (auto* p : { &a, &b })
        {
            setRaw (*p, ParamIDs::bypassMode, 1.0f);
            p->prepareToPlay (48000.0, block);
        }
        EXPECT_EQ (reportedLatency (a), 4);

        for (int i = 0; i < 2; ++i)
            EXPECT_EQ (processOneBlock (a, blockOf (i)), processOneBlock (b, blockOf (i)));

        setRaw (a, ParamIDs::bypass, 1.0f);
        // Hard bypass is already in force for block 2. The choice is made before block 3, and the
        // latency check shows it was not applied then.
        processOneBlock (a, blockOf (2));
        setRaw (a, c.id, c.value);
        processOneBlock (a, blockOf (3));
        EXPECT_EQ (reportedLatency (a), 4) << "nothing changes while bypassed";

        setRaw (a, ParamIDs::bypass, 0.0f);
        // b receives the value only now, and a's circuit skipped blocks 2-3. Equal output from
        // block 4 therefore means a applied the choice exactly when the effect returned.
        setRaw (b, c.id, c.value);
        for (int i = 4; i < 8; ++i)
            EXPECT_EQ (processOneBlock (a, blockOf (i)), processOneBlock (b, blockOf (i))) << "block " << i;

        EXPECT_EQ (reportedLatency (a), c.latencyAfter);
    }
}

namespace
{
    // One block through the processor, by the footswitch's road or, with
    // byHost, through the host's bypass call.
    testing_helpers::StereoRender renderBlock (Tarnhowl2Processor& processor, const std::vector<float>& input,
                                               bool byHost = false)
    {
        // Channel 1 starts cleared, so a right channel equal to the left one shows that the
        // processor copied channel 0 itself.
        const int n = static_cast<int> (input.size());
        juce::AudioBuffer<float> buffer (2, n);
        buffer.copyFrom (0, 0, input.data(), n);
        buffer.clear (1, 0, n);
        juce::MidiBuffer midi;

        if (byHost)
            processor.processBlockBypassed (buffer, midi);
        else
            processor.processBlock (buffer, midi);

        // Both channels are copied out of the buffer before it is destroyed.
        return { { buffer.getReadPointer (0), buffer.getReadPointer (0) + n },
                 { buffer.getReadPointer (1), buffer.getReadPointer (1) + n } };
    }

    // A "Soft" crossfade block: sample i is g * wet + (1 - g) * dry, with the
    // wet gain g moving linearly over fadeSamples from its start value.
    ::testing::AssertionResult isCrossfade (const std::vector<float>& out, const std::vector<float>& wet,
                                            const std::vector<float>& dry, int fadeSamples, bool fadingOut)
    {
        // The processor's ramp adds up its step in single precision.
        constexpr double kTolerance = 1.0e-5;

        for (size_t i = 0; i < out.size(); ++i)
        {
            // step is clamped at 1, so samples past the fade compare against pure dry (fading out)
            // or pure wet (fading in). With fadeSamples 239, sample 0 fading out expects g =
            // 238/239 ≈ 0.9958.
            const double step = std::min (1.0, static_cast<double> (i + 1) / fadeSamples);
            const double g = fadingOut ? 1.0 - step : step;
            const double expected = g * static_cast<double> (wet[i]) + (1.0 - g) * static_cast<double> (dry[i]);

            // The negated comparison also fails on NaN, where a plain "greater than" test would
            // pass.
            if (! (std::abs (static_cast<double> (out[i]) - expected) <= kTolerance))
                return ::testing::AssertionFailure()
                       << "sample " << i << ": " << out[i] << " instead of " << expected << " (wet gain " << g << ")";
        }

        return ::testing::AssertionSuccess();
    }
}

// Bypassed blocks carry the input delayed by the reported latency, and a
// "Soft" crossfade mixes the processed signal with that same delayed input,
// whichever switch bypasses: the footswitch or the host's bypass.
TEST (ProcessingChain, BypassedAndFadingBlocksCarryTheInputDelayedByTheReportedLatency)
{
    // 239 matches the 48 kHz case of the soft fade test. A 256-sample block lets each fade finish
    // within one block, with 17 samples to spare.
    constexpr int block = 256, fadeSamples = 239; // "Soft" at 48 kHz
    const auto input = pluck (48000.0, block * 8);
    auto blockOf = [&] (int index) { return slice (input, static_cast<size_t> (index * block), block); };

    for (int choice : { 0, 1, 2 })
    {
        for (bool byHost : { false, true })
        {
            // 2 << choice turns choices 0, 1 and 2 into the labels 2x, 4x and 8x.
            SCOPED_TRACE (juce::String (2 << choice) + "x, " + (byHost ? "host's bypass" : "footswitch"));

            // a: engaged for blocks 0-1, switched off at block 2, bypassed
            // 3-4, switched on at block 5, engaged from there.
            // b: never bypassed, and never sees blocks 3-4, in which a's
            // circuit stands still: its output is a's processed signal.
            Tarnhowl2Processor a, b;
            for (auto* p : { &a, &b })
            {
                setRaw (*p, ParamIDs::oversampling, static_cast<float> (choice));
                p->prepareToPlay (48000.0, block);
            }
            const int latency = reportedLatency (a);
            // With zero latency, delayed and undelayed input would be the same, and the test could
            // not tell them apart.
            ASSERT_GT (latency, 0);

            auto runA = [&] (int index, bool bypassed)
            {
                // On the host's road, the bypass parameter stays at its engaged value, and only
                // the call to processBlockBypassed marks a block as bypassed.
                if (! byHost)
                    setRaw (a, ParamIDs::bypass, bypassed ? 1.0f : 0.0f);
                const auto out = renderBlock (a, blockOf (index), byHost && bypassed);
                EXPECT_EQ (out.right, out.left) << "block " << index;
                return out.left;
            };
            auto wetOf = [&] (int index) { return renderBlock (b, blockOf (index)).left; };
            auto dryOf = [&] (int index)
            { return delayedSlice (input, static_cast<size_t> (index * block), block, latency); };

            for (int i : { 0, 1 })
                EXPECT_EQ (runA (i, false), wetOf (i)) << "block " << i;

            // Block 2 fades out: the wet gain falls from nearly 1 to 0 against the input delayed
            // by the latency.
            EXPECT_TRUE (isCrossfade (runA (2, true), wetOf (2), dryOf (2), fadeSamples, true));

            for (int i : { 3, 4 })
                EXPECT_EQ (runA (i, true), dryOf (i)) << "block " << i;

            // Block 5 fades back in, and b's wet signal is continuous with a's, since b skipped
            // the frozen blocks 3-4.
            EXPECT_TRUE (isCrossfade (runA (5, false), wetOf (5), dryOf (5), fadeSamples, false));

            for (int i : { 6, 7 })
                EXPECT_EQ (runA (i, false), wetOf (i)) << "block " << i;
        }
    }
}

// A factor chosen while bypassed waits for the fade-in, and so does the
// latency report; the dry delay stays equal to the latency in force.
TEST (ProcessingChain, AFactorChosenWhileBypassedKeepsTheDryPathInTimeWithTheReportedLatency)
{
    constexpr int block = 256, fadeSamples = 239;
    const auto input = pluck (48000.0, block * 6);
    auto blockOf = [&] (int index) { return slice (input, static_cast<size_t> (index * block), block); };
    auto dryOf = [&] (int index, int latency)
    { return delayedSlice (input, static_cast<size_t> (index * block), block, latency); };

    Tarnhowl2Processor a;
    a.prepareToPlay (48000.0, block);
    // This latency of 4 belongs to the 2x choice that a fresh processor reports.
    ASSERT_EQ (reportedLatency (a), 4);

    renderBlock (a, blockOf (0));
    setRaw (a, ParamIDs::bypass, 1.0f);
    renderBlock (a, blockOf (1));
    EXPECT_EQ (renderBlock (a, blockOf (2)).left, dryOf (2, 4));

    // The 8x choice arrives while the effect is fully bypassed. The dry path keeps the old
    // 4-sample delay, because the reported latency has not changed.
    setRaw (a, ParamIDs::oversampling, 2.0f);
    EXPECT_EQ (renderBlock (a, blockOf (3)).left, dryOf (3, 4));
    EXPECT_EQ (reportedLatency (a), 4) << "the factor waits for the effect";

    // Applying a factor clears every memory of the circuit, so a processor
    // that applies it in the same block gives a's processed signal.
    Tarnhowl2Processor fresh;
    fresh.prepareToPlay (48000.0, block);
    setRaw (fresh, ParamIDs::oversampling, 2.0f);

    setRaw (a, ParamIDs::bypass, 0.0f);
    // In the fade-in block, the dry part is already delayed by 6, the latency of the newly applied
    // factor, not by 4.
    EXPECT_TRUE (isCrossfade (renderBlock (a, blockOf (4)).left, renderBlock (fresh, blockOf (4)).left, dryOf (4, 6),
                              fadeSamples, false));
    EXPECT_EQ (reportedLatency (a), 6);
    EXPECT_EQ (renderBlock (a, blockOf (5)).left, renderBlock (fresh, blockOf (5)).left);
}

TEST (ProcessingChain, SeveralFactorChangesBetweenMessageLoopsGiveOneLatencyReport)
{
    struct Counter final : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& d) override
        {
            // Only changes flagged as latency changes are counted. Other change notifications from
            // the processor leave the count alone.
            calls += d.latencyChanged ? 1 : 0;
        }
        int calls = 0;
    } counter;

    Tarnhowl2Processor processor;
    processor.prepareToPlay (48000.0, 64);
    EXPECT_EQ (reportedLatency (processor), 4);
    processor.addListener (&counter);

    const std::vector<float> input (64, 0.1f);
    // Three factor changes, each applied in its own block, with no message delivery in between.
    for (float choice : { 1.0f, 0.0f, 2.0f })
    {
        setRaw (processor, ParamIDs::oversampling, choice);
        processOneBlock (processor, input);
    }

    // No report has gone out while messages stay undelivered. After delivery, one report carries
    // the final 8x latency of 6, not three separate reports.
    EXPECT_EQ (counter.calls, 0);
    EXPECT_EQ (reportedLatency (processor), 6);
    EXPECT_EQ (counter.calls, 1);
    processor.removeListener (&counter);
}

TEST (ProcessingChain, AnEmptyBlockAppliesChoicesButProcessesNothing)
{
    Tarnhowl2Processor processor;
    processor.prepareToPlay (48000.0, 64);
    EXPECT_EQ (reportedLatency (processor), 4);

    setRaw (processor, ParamIDs::oversampling, 1.0f);
    juce::AudioBuffer<float> empty (2, 0);
    juce::MidiBuffer midi;
    // A zero-length buffer still applies the pending 4x choice, as the latency of 6 shows.
    processor.processBlock (empty, midi);
    EXPECT_EQ (reportedLatency (processor), 6);

    // Nothing was processed, so the next block continues from a silent state.
    Tarnhowl2Processor fresh;
    // fresh gets the choice before prepareToPlay, so it starts at 4x with an untouched circuit.
    // This is the state the empty block must have left processor in.
    setRaw (fresh, ParamIDs::oversampling, 1.0f);
    fresh.prepareToPlay (48000.0, 64);
    const auto input = pluck (48000.0, 64);
    EXPECT_EQ (processOneBlock (processor, input), processOneBlock (fresh, input));
}

TEST (ProcessingChain, EveryOutputChannelCarriesChannelZero)
{
    // One channel skips the copy check entirely, while 3 and 6 go beyond plain stereo.
    for (int channels : { 1, 2, 3, 6 })
    {
        Tarnhowl2Processor processor;
        processor.prepareToPlay (48000.0, 512);
        const auto input = pluck (48000.0, 512);

        juce::AudioBuffer<float> buffer (channels, 512);
        // Clearing first means any nonzero sample in a channel above 0 must have been written by
        // the processor.
        buffer.clear();
        buffer.copyFrom (0, 0, input.data(), 512);
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);

        for (int ch = 1; ch < channels; ++ch)
            for (int i = 0; i < 512; ++i)
                ASSERT_EQ (buffer.getSample (ch, i), buffer.getSample (0, i))
                    << channels << " channels, channel " << ch;

        // Channel 0 must differ from the input, so the copied channel carries the processed
        // signal, not the dry one.
        EXPECT_NE (std::vector<float> (buffer.getReadPointer (0), buffer.getReadPointer (0) + 512), input);
    }
}

TEST (ProcessingChain, LevelIsUsedUnlimitedWhileDriveAndToneAreLimited)
{
    // Hosts can only set values inside the parameters' ranges; writing the
    // raw atomics directly shows what the chain does with values outside them.
    struct Case
    {
        const char* id;
        float outside;
        float inside;
        float outputRatio;
    };
    // An outputRatio of 1 means the out-of-range value behaves exactly like the range limit. Level
    // is instead used as given, so 2.0 against 1.0 gives 2² / 1² = 4.
    const Case cases[] = {
        { ParamIDs::drive, 1.7f, 1.0f, 1.0f }, { ParamIDs::drive, -0.5f, 0.0f, 1.0f },
        { ParamIDs::tone, 1.5f, 1.0f, 1.0f },  { ParamIDs::tone, -2.0f, 0.0f, 1.0f },
        { ParamIDs::level, 2.0f, 1.0f, 4.0f }, // the level law is the square of the value
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " " + juce::String (c.outside));
        const auto input = pluck (48000.0, 6144);

        auto render = [&] (float value)
        {
            Tarnhowl2Processor processor;
            // Level is fixed at 1.0 so that, in the level case, the comparison is 2.0 against 1.0,
            // and drive and tone cases run at a known level.
            setRaw (processor, ParamIDs::level, 1.0f);
            processor.prepareToPlay (48000.0, 512);
            // The store happens after prepareToPlay, so the value bypasses any range handling the
            // parameter itself would apply.
            processor.apvts.getRawParameterValue (c.id)->store (value);
            return renderBlocks (processor, input, 512).left;
        };

        const auto outside = render (c.outside);
        const auto inside = render (c.inside);
        double peakOutside = 0.0, peakInside = 0.0;
        // 50 ms at 48 kHz is 2400 samples. Starting at 3072 leaves some margin past the ramp's
        // end.
        for (size_t i = 3072; i < input.size(); ++i) // after the 50 ms level ramp
        {
            peakOutside = std::max (peakOutside, std::abs (static_cast<double> (outside[i])));
            peakInside = std::max (peakInside, std::abs (static_cast<double> (inside[i])));
        }

        EXPECT_NEAR (peakOutside / peakInside, c.outputRatio, 1.0e-3);
        // For clamped parameters, equal peaks are not enough: every sample must match.
        if (c.outputRatio == 1.0f)
        {
            EXPECT_EQ (outside, inside);
        }
    }
}

namespace
{
    struct LatencyCase
    {
        double rate;
        int oversamplingChoice;
    };

    // Google Test uses this to print a case as, for example, "48000 Hz, choice 1" in failure
    // messages.
    void PrintTo (const LatencyCase& c, std::ostream* os)
    {
        *os << c.rate << " Hz, choice " << c.oversamplingChoice;
    }

    class WetPathDelay : public ::testing::TestWithParam<LatencyCase>
    {
    };
}

TEST_P (WetPathDelay, EqualsTheReportedLatencyWithinOneSample)
{
    const auto [rate, choice] = GetParam();
    // Choices 0, 1 and 2 give factors 2, 4 and 8, which the reference model without an oversampler
    // needs.
    const int factor = 2 << choice;
    // 0.2 s of signal, such as 9600 samples at 48 kHz, holds the pulse at 0.1 s with its response
    // on both sides.
    const int numSamples = static_cast<int> (rate * 0.2);

    Tarnhowl2Processor processor;
    setRaw (processor, ParamIDs::oversampling, static_cast<float> (choice));
    processor.prepareToPlay (rate, 512);
    const int latency = reportedLatency (processor);

    // A pulse at 0.1 s.
    const auto pulse = [] (double t) { return testing_helpers::smoothPulse (t, 0.1); };
    std::vector<float> input (static_cast<size_t> (numSamples));
    for (int n = 0; n < numSamples; ++n)
        input[static_cast<size_t> (n)] = static_cast<float> (pulse (n / rate));

    const auto wet = renderBlocks (processor, input, 512).left;
    const auto ideal = testing_helpers::circuitWithoutOversampler (pulse, rate, factor, numSamples);

    // The lag that best aligns the impulse responses.
    constexpr int kMaxLag = 16;
    // The lambda maps a sample index and a candidate lag to the ideal response shifted by that
    // lag. The search covers lags up to kMaxLag, which has to be larger than any latency under
    // test.
    const auto arrival = testing_helpers::arrivalOf (
        wet, [&] (int n, int lag) { return static_cast<double> (ideal[static_cast<size_t> (n - lag)]); }, kMaxLag,
        numSamples, kMaxLag);

    // A gap of one sample is allowed between the best alignment and the reported latency.
    EXPECT_LE (std::abs (arrival.lag - latency), 1) << "best lag " << arrival.lag << ", reported " << latency;
    // Beyond timing, the aligned residual must stay below 1e-4 of the signal's energy, so the
    // oversampled path must also match the reference in shape.
    EXPECT_LT (arrival.error, 1.0e-4 * arrival.energy) << "the two responses should agree once aligned";
}

INSTANTIATE_TEST_SUITE_P (RatesAndFactors, WetPathDelay,
                          ::testing::Values (LatencyCase { 44100.0, 0 }, LatencyCase { 44100.0, 1 },
                                             LatencyCase { 44100.0, 2 }, LatencyCase { 48000.0, 0 },
                                             LatencyCase { 48000.0, 1 }, LatencyCase { 48000.0, 2 },
                                             LatencyCase { 96000.0, 0 }, LatencyCase { 96000.0, 1 },
                                             LatencyCase { 96000.0, 2 }),
                          [] (const auto& paramInfo)
                          {
                              // This yields names such as "44100Hz_8x" for each instance.
                              return std::to_string (static_cast<int> (paramInfo.param.rate)) + "Hz_"
                                     + std::to_string (2 << paramInfo.param.oversamplingChoice) + "x";
                          });

namespace
{
    // Counts JUCE assertions instead of failing the test on them, for the
    // tests that break the host contract on purpose.
    class AssertionCounter final : public juce::Logger
    {
    public:
        // The counter replaces the current logger on construction and restores the previous one on
        // destruction. Instances must therefore be destroyed in reverse order of creation.
        AssertionCounter() : previous (juce::Logger::getCurrentLogger()) { juce::Logger::setCurrentLogger (this); }
        ~AssertionCounter() override { juce::Logger::setCurrentLogger (previous); }

        void logMessage (const juce::String& message) override
        {
            // Only messages containing this text raise count, and all other logging is dropped.
            if (message.contains ("JUCE Assertion failure"))
                ++count;
        }

        int count = 0;

    private:
        juce::Logger* previous;
    };
}

TEST (ProcessingChain, ABlockLargerThanAnnouncedIsProcessedWithinTheBuffers)
{
    constexpr int announced = 64;
    const auto input = pluck (48000.0, announced * 5);

    Tarnhowl2Processor big, small;
    big.prepareToPlay (48000.0, announced);
    small.prepareToPlay (48000.0, announced);

    std::vector<float> out;
    {
        // The scope ends the capture before the reference render, so that render's messages go to
        // the previous logger.
        AssertionCounter assertions;
        // One block of 320 samples goes to a processor prepared for 64.
        out = renderBlocks (big, input, announced * 5).left;
#if JUCE_DEBUG
        EXPECT_GE (assertions.count, 1) << "a debug build points at the host's mistake";
#endif
    }

    // Handled as consecutive blocks of the announced size.
    EXPECT_EQ (out, renderBlocks (small, input, announced).left);
}

TEST (ProcessingChain, ABlockBeforePrepareOrAfterReleasePassesTheInputThrough)
{
    // unprepared never had prepareToPlay called, while released was prepared and then released.
    // Both must behave the same.
    const auto input = pluck (48000.0, 256);

    Tarnhowl2Processor unprepared, released;
    released.prepareToPlay (48000.0, 256);
    released.releaseResources();

    for (auto* processor : { &unprepared, &released })
    {
        AssertionCounter assertions;
        const auto out = renderBlocks (*processor, input, 256);
        // The input must come out unchanged on both channels, with no latency delay.
        EXPECT_EQ (out.left, input);
        EXPECT_EQ (out.right, input);
#if JUCE_DEBUG
        EXPECT_GE (assertions.count, 1);
#endif
    }
}
