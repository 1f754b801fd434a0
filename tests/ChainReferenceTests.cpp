// The whole chain against renders made independently from the circuit
// model's reference implementation (tests/data/chain, see the README there),
// and what became of them since: the dry signal is delayed by the reported
// latency, and a tone ramp ends on the target's coefficients.

#include "engine/ParameterIDs.h"
#include "engine/dsp/ToneControl.h"
#include "helpers/ProcessorDriver.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

namespace
{
    const juce::File kChainData = juce::File (TARNHOWL_TEST_DATA_DIR).getChildFile ("chain");
    constexpr float kTolerance = 1.0e-4f;

    struct Event
    {
        int sample;
        juce::String id;
        float value;
    };

    struct ChainCase
    {
        juce::String name, file;
        bool setBeforePrepare = true;
        double rate = 48000.0;
        int block = 512;
        int samples = 0;
        std::map<juce::String, float> values;
        std::vector<Event> events;
    };

    std::vector<ChainCase> loadCases()
    {
        juce::StringArray lines;
        lines.addLines (kChainData.getChildFile ("cases.csv").loadFileAsString());
        lines.removeEmptyStrings();

        const auto header = juce::StringArray::fromTokens (lines[0], ",", {});
        std::vector<ChainCase> cases;

        for (int l = 1; l < lines.size(); ++l)
        {
            auto fields = juce::StringArray::fromTokens (lines[l], ",", {});
            while (fields.size() < header.size())
                fields.add ({});

            auto field = [&] (const char* name) { return fields[header.indexOf (name)]; };

            ChainCase c;
            c.name = field ("name");
            c.file = field ("file");
            c.setBeforePrepare = field ("order") == "pre";
            c.rate = field ("rate").getDoubleValue();
            c.block = field ("block").getIntValue();
            c.samples = field ("samples").getIntValue();

            for (const auto* id : { ParamIDs::drive, ParamIDs::tone, ParamIDs::level, ParamIDs::bypassMode,
                                    ParamIDs::oversampling, ParamIDs::diodeMode })
                c.values[id] = field (id).getFloatValue();
            c.values[ParamIDs::bypass] = 0.0f;

            for (const auto& event : juce::StringArray::fromTokens (field ("events"), ";", {}))
            {
                if (event.isEmpty())
                    continue;
                const auto assignment = event.fromFirstOccurrenceOf (":", false, false);
                c.events.push_back ({ event.upToFirstOccurrenceOf (":", false, false).getIntValue(),
                                      assignment.upToFirstOccurrenceOf ("=", false, false),
                                      assignment.fromFirstOccurrenceOf ("=", false, false).getFloatValue() });
            }

            cases.push_back (std::move (c));
        }

        return cases;
    }

    // Channel 0 is the input, 1 and 2 the expected left and right outputs.
    juce::AudioBuffer<float> readWav (const juce::File& file)
    {
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatReader> reader (
            wav.createReaderFor (file.createInputStream().release(), true));
        if (reader == nullptr)
            return {};

        juce::AudioBuffer<float> data (static_cast<int> (reader->numChannels),
                                       static_cast<int> (reader->lengthInSamples));
        reader->read (&data, 0, data.getNumSamples(), 0, true, true);
        return data;
    }

    void PrintTo (const ChainCase& c, std::ostream* os)
    {
        *os << c.name;
    }

    // What a new processor holds before any value is set.
    constexpr float kNewProcessorTone = 0.550000012f;

    // The oversampler's latency in host samples, per "oversampling" choice.
    constexpr int kLatencyOfChoice[] = { 4, 6, 6 };
    constexpr double kToneRampSeconds = 0.05;
    constexpr double kSoftFadeSeconds = static_cast<double> (0.005f);

    int factorOfChoice (float choice)
    {
        return 2 << static_cast<int> (choice);
    }

    // Renders the case's input channel through a new processor, block by
    // block, with the case's values and events; an event acts at the first
    // block start at or after its sample. Returns both output channels.
    struct Render
    {
        std::vector<float> left, right;
        ToneControl toneInForce;
    };

    Render render (const ChainCase& c, const juce::AudioBuffer<float>& data, int blockSize)
    {
        Tarnhowl2Processor processor;
        auto setAll = [&]
        {
            for (const auto& [id, value] : c.values)
                testing_helpers::setRaw (processor, id, value);
        };

        if (c.setBeforePrepare)
            setAll();
        processor.prepareToPlay (c.rate, blockSize);
        if (! c.setBeforePrepare)
            setAll();

        Render out { std::vector<float> (static_cast<size_t> (c.samples)),
                     std::vector<float> (static_cast<size_t> (c.samples)),
                     {} };
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        auto nextEvent = c.events.begin();

        for (int start = 0; start < c.samples; start += blockSize)
        {
            for (; nextEvent != c.events.end() && nextEvent->sample <= start; ++nextEvent)
                testing_helpers::setRaw (processor, nextEvent->id, nextEvent->value);

            const int n = std::min (blockSize, c.samples - start);
            buffer.setSize (2, n, false, false, true);
            buffer.copyFrom (0, 0, data, 0, start, n);
            buffer.clear (1, 0, n);
            processor.processBlock (buffer, midi);

            std::copy_n (buffer.getReadPointer (0), n, out.left.begin() + start);
            std::copy_n (buffer.getReadPointer (1), n, out.right.begin() + start);
        }

        out.toneInForce = processor.getToneControl();
        return out;
    }

    // The stored renders pass the dry signal undelayed. Now it is delayed by
    // the reported latency, so wherever the wet gain b is below 1 the
    // expected output is the stored one with (1 - b) * (x[n - L] - x[n])
    // added: b follows the "Soft" crossfade from each bypass event, L the
    // factor in force. Engaged samples stay exactly as stored.
    std::vector<float> expectedWithDelayedDry (const ChainCase& c, const juce::AudioBuffer<float>& data)
    {
        const float* x = data.getReadPointer (0);
        const float* stored = data.getReadPointer (1);
        const double fadeStep = 1.0 / std::floor (kSoftFadeSeconds * c.rate);

        std::vector<float> expected (stored, stored + c.samples);
        double wetGain = 1.0, target = 1.0;
        int latency = kLatencyOfChoice[static_cast<int> (c.values.at (ParamIDs::oversampling))];

        for (int n = 0; n < c.samples; ++n)
        {
            for (const auto& event : c.events)
            {
                if (event.sample != n)
                    continue;
                if (event.id == ParamIDs::bypass)
                    target = event.value > 0.5f ? 0.0 : 1.0;
                if (event.id == ParamIDs::oversampling)
                    latency = kLatencyOfChoice[static_cast<int> (event.value)];
            }

            wetGain = target < wetGain ? std::max (target, wetGain - fadeStep) : std::min (target, wetGain + fadeStep);

            if (wetGain < 1.0)
            {
                const double delayedDry = n >= latency ? static_cast<double> (x[n - latency]) : 0.0;
                expected[static_cast<size_t> (n)] = static_cast<float> (
                    static_cast<double> (stored[n]) + (1.0 - wetGain) * (delayedDry - static_cast<double> (x[n])));
            }
        }

        return expected;
    }

    // The tone changes after preparation when a "post" render's tone differs
    // from a new processor's, or at a tone event.
    struct ToneChange
    {
        int sample;
        float value;
        float oversamplingChoice; // in force at the change
    };

    std::vector<ToneChange> toneChangesAfterPreparation (const ChainCase& c)
    {
        std::vector<ToneChange> changes;
        float choice = c.values.at (ParamIDs::oversampling);

        if (! c.setBeforePrepare && c.values.at (ParamIDs::tone) != kNewProcessorTone)
            changes.push_back ({ 0, c.values.at (ParamIDs::tone), choice });

        for (const auto& event : c.events)
        {
            if (event.id == ParamIDs::oversampling)
                choice = event.value;
            if (event.id == ParamIDs::tone)
                changes.push_back ({ event.sample, event.value, choice });
        }

        return changes;
    }

    // The end of the block in which the first tone ramp after preparation
    // ends: up to there the stored render holds; after it, the coefficients
    // move on to the target's.
    int endOfFirstToneRampBlock (const ChainCase& c, int blockSize)
    {
        const auto changes = toneChangesAfterPreparation (c);
        if (changes.empty())
            return c.samples;

        const int factor = factorOfChoice (changes.front().oversamplingChoice);
        const int rampSteps = static_cast<int> (std::floor (kToneRampSeconds * factor * c.rate));
        const int lastRampSample = changes.front().sample + (rampSteps + factor - 1) / factor - 1;
        return std::min (c.samples, (lastRampSample / blockSize + 1) * blockSize);
    }

    class ChainReference : public ::testing::TestWithParam<ChainCase>
    {
    };
}

TEST_P (ChainReference, MatchesTheReferenceRenderOnBothChannels)
{
    const auto& c = GetParam();
    const auto data = readWav (kChainData.getChildFile (c.file));
    ASSERT_EQ (data.getNumChannels(), 3);
    ASSERT_EQ (data.getNumSamples(), c.samples);

    const auto out = render (c, data, c.block);
    const auto expected = expectedWithDelayedDry (c, data);
    const int compared = endOfFirstToneRampBlock (c, c.block);

    float maxError = 0.0f;
    int worstSample = -1;

    for (const auto* channel : { &out.left, &out.right })
    {
        for (int i = 0; i < compared; ++i)
        {
            const auto n = static_cast<size_t> (i);
            const float error = std::abs ((*channel)[n] - expected[n]);
            if (! (error <= maxError))
            {
                maxError = error;
                worstSample = i;
            }
        }
    }

    std::printf ("  %s: largest error %.3g (sample %d) over samples 0 to %d\n", c.name.toRawUTF8(),
                 static_cast<double> (maxError), worstSample, compared - 1);
    EXPECT_LE (maxError, kTolerance) << "worst at sample " << worstSample;
}

INSTANTIATE_TEST_SUITE_P (Renders, ChainReference, ::testing::ValuesIn (loadCases()),
                          [] (const auto& paramInfo)
                          {
                              return paramInfo.param.name.upToFirstOccurrenceOf ("_", false, false).toStdString()
                                     + (paramInfo.param.setBeforePrepare ? "_pre" : "_post");
                          });

namespace
{
    // Every case once, as a "post" render: its values set after preparation.
    std::vector<ChainCase> postRenderOfEachCase()
    {
        std::vector<ChainCase> cases;
        juce::StringArray seen;

        for (auto c : loadCases())
        {
            const auto stem = c.name.upToLastOccurrenceOf (".", false, false);
            if (seen.contains (stem))
                continue;

            seen.add (stem);
            c.name = stem;
            c.setBeforePrepare = false;
            cases.push_back (std::move (c));
        }

        return cases;
    }

    // The same case with every value set before preparation, and the tone it
    // ends on standing from the start.
    ChainCase withFinalToneBeforePreparation (ChainCase c)
    {
        const auto changes = toneChangesAfterPreparation (c);
        if (! changes.empty())
            c.values[ParamIDs::tone] = changes.back().value;

        c.events.erase (
            std::remove_if (c.events.begin(), c.events.end(), [] (const Event& e) { return e.id == ParamIDs::tone; }),
            c.events.end());
        c.setBeforePrepare = true;
        return c;
    }

    float finalOversamplingChoice (const ChainCase& c)
    {
        float choice = c.values.at (ParamIDs::oversampling);
        for (const auto& event : c.events)
            if (event.id == ParamIDs::oversampling)
                choice = event.value;
        return choice;
    }

    // Once the ramps' transients have died away.
    constexpr double kSettleSeconds = 0.3;
    constexpr float kSettledTolerance = 1.0e-5f;

    using ToneCase = std::tuple<ChainCase, int>; // the case, the block size

    class ToneSetWhilePlaying : public ::testing::TestWithParam<ToneCase>
    {
    };

    std::string toneCaseName (const ::testing::TestParamInfo<ToneCase>& info)
    {
        const auto& [c, blockSize] = info.param;
        return c.name.upToFirstOccurrenceOf ("_", false, false).toStdString() + "_block" + std::to_string (blockSize);
    }
}

// A tone set while playing ramps there, and once the ramp has ended the
// filter is the one that the same tone set before preparation gives: the
// same coefficients, and the same sound once the ramps' transients are gone.
TEST_P (ToneSetWhilePlaying, EndsOnTheTargetsCoefficientsAndSoundsAsIfSetBeforePreparation)
{
    const auto& [c, blockSize] = GetParam();
    const auto data = readWav (kChainData.getChildFile (c.file));
    ASSERT_EQ (data.getNumSamples(), c.samples);

    const auto changes = toneChangesAfterPreparation (c);
    const auto twinCase = withFinalToneBeforePreparation (c);
    const auto playing = render (c, data, blockSize);
    const auto twin = render (twinCase, data, blockSize);

    ToneControl target;
    target.prepare (factorOfChoice (finalOversamplingChoice (c)) * c.rate);
    target.setTone (twinCase.values.at (ParamIDs::tone));
    const auto& inForce = playing.toneInForce;
    EXPECT_EQ (inForce.getSampleRate(), target.getSampleRate());
    EXPECT_EQ (inForce.getB0(), target.getB0());
    EXPECT_EQ (inForce.getB1(), target.getB1());
    EXPECT_EQ (inForce.getB2(), target.getB2());
    EXPECT_EQ (inForce.getA1(), target.getA1());
    EXPECT_EQ (inForce.getA2(), target.getA2());

    if (changes.empty())
    {
        // Nothing ramps: the two orders give the same render.
        EXPECT_EQ (playing.left, twin.left);
        EXPECT_EQ (playing.right, twin.right);
        return;
    }

    const int from = changes.back().sample + static_cast<int> (kSettleSeconds * c.rate);
    ASSERT_LT (from, c.samples);
    float largest = 0.0f;
    int worst = -1;

    for (const auto& [a, b] : { std::pair { &playing.left, &twin.left }, std::pair { &playing.right, &twin.right } })
    {
        for (auto n = static_cast<size_t> (from); n < a->size(); ++n)
        {
            const float difference = std::abs ((*a)[n] - (*b)[n]);
            if (! (difference <= largest))
            {
                largest = difference;
                worst = static_cast<int> (n);
            }
        }
    }

    std::printf ("  %s, blocks of %d: largest difference %.3g (sample %d) from sample %d\n", c.name.toRawUTF8(),
                 blockSize, static_cast<double> (largest), worst, from);
    EXPECT_LE (largest, kSettledTolerance) << "worst at sample " << worst;
}

INSTANTIATE_TEST_SUITE_P (Renders, ToneSetWhilePlaying,
                          ::testing::Combine (::testing::ValuesIn (postRenderOfEachCase()),
                                              ::testing::Values (64, 512, 4096, 8192)),
                          toneCaseName);
