// The whole chain against renders made independently from the circuit
// model's reference implementation (tests/data/chain, see cases.csv there).

#include "engine/ParameterIDs.h"
#include "helpers/ProcessorDriver.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <cmath>
#include <map>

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

    Tarnhowl2Processor processor;
    auto setAll = [&]
    {
        for (const auto& [id, value] : c.values)
            testing_helpers::setRaw (processor, id, value);
    };

    if (c.setBeforePrepare)
        setAll();
    processor.prepareToPlay (c.rate, c.block);
    if (! c.setBeforePrepare)
        setAll();

    juce::AudioBuffer<float> buffer (2, c.block);
    juce::MidiBuffer midi;
    float maxError = 0.0f;
    int worstSample = -1;

    for (int start = 0; start < c.samples; start += c.block)
    {
        for (const auto& event : c.events)
            if (event.sample == start)
                testing_helpers::setRaw (processor, event.id, event.value);

        const int n = std::min (c.block, c.samples - start);
        buffer.setSize (2, n, false, false, true);
        buffer.copyFrom (0, 0, data, 0, start, n);
        buffer.clear (1, 0, n);
        processor.processBlock (buffer, midi);

        for (int ch = 0; ch < 2; ++ch)
        {
            for (int i = 0; i < n; ++i)
            {
                const float error = std::abs (buffer.getSample (ch, i) - data.getSample (1 + ch, start + i));
                if (! (error <= maxError))
                {
                    maxError = error;
                    worstSample = start + i;
                }
            }
        }
    }

    std::printf ("  %s: largest error %.3g (sample %d)\n", c.name.toRawUTF8(), static_cast<double> (maxError),
                 worstSample);
    EXPECT_LE (maxError, kTolerance) << "worst at sample " << worstSample;
}

INSTANTIATE_TEST_SUITE_P (Renders, ChainReference, ::testing::ValuesIn (loadCases()),
                          [] (const auto& paramInfo)
                          {
                              return paramInfo.param.name.upToFirstOccurrenceOf ("_", false, false).toStdString()
                                     + (paramInfo.param.setBeforePrepare ? "_pre" : "_post");
                          });
