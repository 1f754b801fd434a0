/*
 * Exercises Tarnhowl2Processor through its host-facing interface: fixed answers to the host, bus
 * layouts, the parameter table, raw-to-normalised conversion, resource release, and latency
 * reporting. The table kParameterCases drives the parameter checks. setRaw sets parameters in raw
 * units, as a host change would. LatencyCounter observes latency notifications. The processor
 * hands its latency to the message thread, so each latency check first calls
 * deliverPostedMessages; reading getLatencySamples before that would still give the old value.
 */
#include "engine/PluginProcessor.h"
#include "helpers/MessageLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
    // One expected parameter: its id, display name, position in getParameters(), default in raw
    // (denormalised) units, step count and choice labels.
    struct ParameterCase
    {
        const char* id;
        const char* name;
        int index;
        // Compared after convertFrom0to1 of the parameter's default, so choices are given as an
        // index rather than a 0..1 value.
        float defaultRaw;
        int numSteps; // 0 for the continuous floats
        // Empty for the floats and for the bypass bool; when non-empty the parameter must be an
        // AudioParameterChoice with exactly these labels.
        juce::StringArray choices;
    };

    // Entries are in index order, seven in all, matching the size asserted in the parameter test.
    const ParameterCase kParameterCases[] = {
        { "drive", "Drive", 0, 0.5f, 0, {} },
        { "tone", "Tone", 1, 0.5f, 0, {} },
        { "level", "Level", 2, 0.5f, 0, {} },
        { "bypass", "Bypass", 3, 0.0f, 2, {} },
        { "bypassMode", "Bypass Mode", 4, 0.0f, 2, { "Soft", "Hard" } },
        { "oversampling", "Oversampling", 5, 0.0f, 3, { "2x", "4x", "8x" } },
        { "diodeMode", "Diode Mode", 6, 0.0f, 3, { "Vintage", "Modern", "Open" } },
    };

    // Counts only the notifications whose ChangeDetails flag a latency change, and records the
    // latency the processor reports at that moment.
    class LatencyCounter final : public juce::AudioProcessorListener
    {
    public:
        // Parameter changes are of no interest here and are ignored.
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}

        void audioProcessorChanged (juce::AudioProcessor* processor, const ChangeDetails& details) override
        {
            if (details.latencyChanged)
            {
                ++calls;
                lastLatency = processor->getLatencySamples();
            }
        }

        int calls = 0;
        // Stays -1 until the first latency report, so a report of 0 can be told apart from no
        // report.
        int lastLatency = -1;
    };

    // The id must name a parameter in apvts; the raw value goes through that parameter's own
    // range, so a choice index of 2 out of three options becomes 1.0 before the host notification.
    void setRaw (Tarnhowl2Processor& processor, const char* id, float raw)
    {
        auto* parameter = processor.apvts.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (raw));
    }
}

TEST (Processor, AnswersTheHostsSimpleQuestions)
{
    Tarnhowl2Processor processor;

    EXPECT_EQ (processor.getName(), juce::String ("Tarnhowl 2"));
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_TRUE (processor.hasEditor());
}

TEST (Processor, DeclaresMonoInputAndStereoOutputBuses)
{
    Tarnhowl2Processor processor;

    // ASSERT rather than EXPECT, so getBus(…, 0) below is only reached when bus 0 exists in each
    // direction.
    ASSERT_EQ (processor.getBusCount (true), 1);
    ASSERT_EQ (processor.getBusCount (false), 1);

    const auto* input = processor.getBus (true, 0);
    const auto* output = processor.getBus (false, 0);
    EXPECT_EQ (input->getName(), juce::String ("Input"));
    EXPECT_EQ (output->getName(), juce::String ("Output"));
    EXPECT_EQ (input->getDefaultLayout(), juce::AudioChannelSet::mono());
    EXPECT_EQ (output->getDefaultLayout(), juce::AudioChannelSet::stereo());
    EXPECT_TRUE (input->isEnabledByDefault());
    EXPECT_TRUE (output->isEnabledByDefault());
    EXPECT_EQ (processor.getTotalNumInputChannels(), 1);
    EXPECT_EQ (processor.getTotalNumOutputChannels(), 2);
}

// Tries all 16 input/output pairs of the four layouts, including 5.1 and disabled, each on a fresh
// processor so no earlier layout carries over.
TEST (Processor, AcceptsEveryChannelLayoutTheHostProposes)
{
    const juce::AudioChannelSet layouts[] = {
        juce::AudioChannelSet::mono(),
        juce::AudioChannelSet::stereo(),
        juce::AudioChannelSet::create5point1(),
        juce::AudioChannelSet::disabled(),
    };

    for (const auto& in : layouts)
    {
        for (const auto& out : layouts)
        {
            Tarnhowl2Processor processor;
            juce::AudioProcessor::BusesLayout layout;
            layout.inputBuses.add (in);
            layout.outputBuses.add (out);

            // On failure the message names the pair that was refused.
            EXPECT_TRUE (processor.checkBusesLayoutSupported (layout))
                << in.getDescription() << " -> " << out.getDescription();
            EXPECT_TRUE (processor.setBusesLayout (layout));
            EXPECT_EQ (processor.getBus (true, 0)->getCurrentLayout(), in);
            EXPECT_EQ (processor.getBus (false, 0)->getCurrentLayout(), out);
        }
    }
}

TEST (Processor, ParametersHaveTheirIdsNamesOrderAndDefaults)
{
    Tarnhowl2Processor processor;
    const auto& parameters = processor.getParameters();
    // ASSERT so that parameters[c.index] below stays in bounds.
    ASSERT_EQ (parameters.size(), 7);

    for (const auto& c : kParameterCases)
    {
        SCOPED_TRACE (c.id);
        auto* parameter = processor.apvts.getParameter (c.id);
        ASSERT_NE (parameter, nullptr);

        // The entry at c.index must carry an ID and be the same object apvts returns for c.id,
        // which proves the order of registration.
        auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameters[c.index]);
        ASSERT_NE (withId, nullptr);
        EXPECT_EQ (withId->getParameterID(), juce::String (c.id));
        EXPECT_EQ (withId->getVersionHint(), 1);
        EXPECT_EQ (parameter, parameters[c.index]);
        EXPECT_EQ (parameter->getParameterIndex(), c.index);
        EXPECT_EQ (parameter->getName (100), juce::String (c.name));
        EXPECT_EQ (parameter->getLabel(), juce::String());
        EXPECT_TRUE (parameter->isAutomatable());
        EXPECT_FALSE (parameter->isMetaParameter());
        EXPECT_FALSE (parameter->isOrientationInverted());
        EXPECT_EQ (parameter->getCategory(), juce::AudioProcessorParameter::genericParameter);
        // Compared in raw units, so choice defaults read as indices.
        EXPECT_FLOAT_EQ (parameter->convertFrom0to1 (parameter->getDefaultValue()), c.defaultRaw);

        // A step count of 0 marks a continuous AudioParameterFloat, whose range must be linear
        // over 0..1 with a 0.001 interval.
        if (c.numSteps == 0)
        {
            auto* floatParameter = dynamic_cast<juce::AudioParameterFloat*> (parameter);
            ASSERT_NE (floatParameter, nullptr);
            const auto& range = floatParameter->range;
            EXPECT_EQ (range.start, 0.0f);
            EXPECT_EQ (range.end, 1.0f);
            EXPECT_EQ (range.interval, 0.001f);
            EXPECT_EQ (range.skew, 1.0f);
            EXPECT_FALSE (range.symmetricSkew);
        }
        else
        {
            EXPECT_EQ (parameter->getNumSteps(), c.numSteps);
            EXPECT_TRUE (parameter->isDiscrete());
        }

        if (! c.choices.isEmpty())
        {
            auto* choice = dynamic_cast<juce::AudioParameterChoice*> (parameter);
            ASSERT_NE (choice, nullptr);
            EXPECT_EQ (choice->choices, c.choices);
        }
    }

    // Only bypass is expected to be an AudioParameterBool; the table cannot express that type.
    EXPECT_NE (dynamic_cast<juce::AudioParameterBool*> (processor.apvts.getParameter ("bypass")), nullptr);
}

// The bypass parameter is offered to the host as its bypass everywhere except under LV2, where
// getBypassParameter returns nullptr.
TEST (Processor, TheFootswitchIsTheHostsBypassExceptUnderLv2)
{
    Tarnhowl2Processor processor;
    EXPECT_EQ (processor.getBypassParameter(), processor.apvts.getParameter ("bypass"));

    // The framework's LV2 wrapper would overwrite the parameter with its
    // "enabled" port before every block; there the host's bypass arrives
    // through processBlockBypassed. The wrapper names its type before it
    // constructs the processor, as here.
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_LV2);
    Tarnhowl2Processor underLv2;
    // Restoring the undefined type keeps every later processor in this test run from being built
    // as if under LV2.
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);

    EXPECT_EQ (underLv2.getBypassParameter(), nullptr);
}

TEST (Processor, RawValuesAreDenormalisedFloatsAndChoiceIndices)
{
    struct Case
    {
        const char* id;
        float raw;
        float normalised;
    };
    // Three-option choices map index 1 to 0.5 and index 2 to 1.0; two-option ones map 1 to 1.0.
    const Case cases[] = {
        { "drive", 0.25f, 0.25f },      { "level", 1.0f, 1.0f },
        { "tone", 0.4567f, 0.457f }, // snapped to the 0.001 interval
        { "bypass", 1.0f, 1.0f },       { "bypassMode", 1.0f, 1.0f },
        { "oversampling", 1.0f, 0.5f }, { "oversampling", 2.0f, 1.0f },
        { "diodeMode", 1.0f, 0.5f },    { "diodeMode", 2.0f, 1.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " " + juce::String (c.raw));
        Tarnhowl2Processor processor;
        setRaw (processor, c.id, c.raw);

        // Tone's stored raw value is the snapped 0.457 rather than the 0.4567 that was set.
        const float expectedRaw = juce::String (c.id) == "tone" ? 0.457f : c.raw;
        EXPECT_NEAR (processor.apvts.getRawParameterValue (c.id)->load(), expectedRaw, 1.0e-6f);
        EXPECT_NEAR (processor.apvts.getParameter (c.id)->getValue(), c.normalised, 1.0e-6f);
    }
}

// releaseResources before any prepareToPlay, even twice, must leave the state and the zero latency
// alone; after a prepare, release and re-prepare the processor reports 4 samples, the latency of
// the default 2x factor.
TEST (Processor, ReleaseResourcesWithoutPreparationChangesNothing)
{
    Tarnhowl2Processor processor;
    juce::MemoryBlock before, after;
    processor.getStateInformation (before);

    processor.releaseResources();
    processor.releaseResources();

    processor.getStateInformation (after);
    EXPECT_EQ (before, after);
    EXPECT_EQ (processor.getLatencySamples(), 0);

    processor.prepareToPlay (48000.0, 256);
    processor.releaseResources();
    processor.releaseResources();
    processor.prepareToPlay (44100.0, 128);
    EXPECT_TRUE (testing_helpers::deliverPostedMessages());
    EXPECT_EQ (processor.getLatencySamples(), 4);
}

// Three prepareToPlay calls each hand a latency to the message thread; delivery must coalesce them
// into a single listener call carrying the last value, 6.
TEST (Processor, SeveralLatencyUpdatesBeforeTheMessageThreadRunsGiveOneReport)
{
    Tarnhowl2Processor processor;
    LatencyCounter counter;
    processor.addListener (&counter);

    // 4x (6 samples), then 2x (4), then 8x (6): three hand-overs, only the last counts.
    setRaw (processor, "oversampling", 1.0f);
    processor.prepareToPlay (48000.0, 512);
    setRaw (processor, "oversampling", 0.0f);
    processor.prepareToPlay (48000.0, 512);
    setRaw (processor, "oversampling", 2.0f);
    processor.prepareToPlay (48000.0, 512);

    // No listener call may happen before the message loop runs.
    EXPECT_EQ (counter.calls, 0) << "the latency is reported on the message thread only";
    EXPECT_TRUE (testing_helpers::deliverPostedMessages());

    EXPECT_EQ (counter.calls, 1);
    EXPECT_EQ (counter.lastLatency, 6);
    EXPECT_EQ (processor.getLatencySamples(), 6);
    processor.removeListener (&counter);
}

TEST (Processor, ReportsTheOversamplersLatencyPerFactor)
{
    // Oversampling choice paired with expected latency: 2x gives 4 samples, 4x and 8x both give 6.
    const std::pair<float, int> cases[] = { { 0.0f, 4 }, { 1.0f, 6 }, { 2.0f, 6 } };

    for (const auto& [choice, latency] : cases)
    {
        Tarnhowl2Processor processor;
        setRaw (processor, "oversampling", choice);
        processor.prepareToPlay (44100.0, 64);
        EXPECT_TRUE (testing_helpers::deliverPostedMessages());
        EXPECT_EQ (processor.getLatencySamples(), latency) << "choice " << choice;
    }
}

// The host thread prepares, switches to 8x, processes one block and destroys each of 40 processors
// while this thread pumps the message loop, so a latency report may be pending or running for a
// processor as it is destroyed.
TEST (Processor, ClosingOnAnotherThreadWithALatencyReportUnderwayIsSafe)
{
    // Some hosts (LV2 on Linux) close an instance on a thread of their own
    // while the message thread may be about to deliver its latency report.
    constexpr int kRounds = 40;
    // Set by the host thread once every processor is gone; the main loop polls it.
    std::atomic<bool> finished { false };

    std::vector<std::unique_ptr<Tarnhowl2Processor>> processors;
    for (int i = 0; i < kRounds; ++i)
        processors.push_back (std::make_unique<Tarnhowl2Processor>());

    std::thread host (
        [&]
        {
            // Two channels of 64 samples, matching the block size given to prepareToPlay.
            juce::AudioBuffer<float> buffer (2, 64);
            juce::MidiBuffer midi;

            for (auto& processor : processors)
            {
                processor->prepareToPlay (48000.0, 64);
                setRaw (*processor, "oversampling", 2.0f);
                buffer.clear();
                processor->processBlock (buffer, midi);
                // Destroys the processor on the host thread, not on the message thread.
                processor.reset();
            }

            finished = true;
        });

    // Pumping concurrently lets posted latency reports run during or just after each destruction.
    while (! finished)
        testing_helpers::runMessageLoopOnce();

    host.join();
    // Drains any reports still queued once all processors are gone.
    EXPECT_TRUE (testing_helpers::deliverPostedMessages());
    SUCCEED() << "no JUCE assertion and no crash";
}
