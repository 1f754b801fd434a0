// The host's bypass through the VST3 and the LV2 bundle: it is the pedal's
// own bypass, and the dry signal stays in time with the latency the plug-in
// reports, engaged, crossfading and bypassed alike.

#include "HostTestSupport.h"
#include "HostedParameters.h"
#include "PluckedString.h"
#include "helpers/MessageLoop.h"
#include "helpers/PulseArrival.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace
{
    using tarnhowl::PluginFormatKind;
    using tarnhowl::test::kBlockSize;
    using tarnhowl::test::kSampleRate;

    // "Soft" at 48 kHz.
    constexpr int kFadeSamples = 239;
    constexpr int kSoft = 0, kHard = 1;

    int latencyOfChoice (int choice)
    {
        return choice == 0 ? 4 : 6;
    }

    struct Stereo
    {
        std::vector<float> left, right;
    };

    // An opened plug-in, prepared with the given factor and bypass mode.
    struct Pedal
    {
        tarnhowl::test::HostedPlugin plugin;
        juce::AudioPluginInstance* instance = nullptr;

        // Plays the input (a whole number of blocks) from its first sample;
        // before the block that starts at a sample, atBlockStart (sample).
        Stereo play (const std::vector<float>& input, const std::function<void (int)>& atBlockStart = {})
        {
            Stereo out { std::vector<float> (input.size()), std::vector<float> (input.size()) };
            juce::AudioBuffer<float> buffer (2, kBlockSize);
            juce::MidiBuffer midi;

            for (int start = 0; start + kBlockSize <= static_cast<int> (input.size()); start += kBlockSize)
            {
                if (atBlockStart)
                    atBlockStart (start);

                buffer.copyFrom (0, 0, input.data() + start, kBlockSize);
                buffer.clear (1, 0, kBlockSize);
                instance->processBlock (buffer, midi);
                std::copy_n (buffer.getReadPointer (0), kBlockSize, out.left.begin() + start);
                std::copy_n (buffer.getReadPointer (1), kBlockSize, out.right.begin() + start);
            }

            return out;
        }

        // The latency the host has been told, once it is the expected one or
        // five seconds have passed. The plug-in reports from its message
        // thread, and an LV2 host reads the report with a processed block:
        // silent blocks are played meanwhile.
        int latencyOnceReported (int expected)
        {
            testing_helpers::runUntil (
                [this, expected]
                {
                    if (instance->getLatencySamples() == expected)
                        return true;

                    tarnhowl::test::processOneBlock (*instance);
                    return false;
                });

            return instance->getLatencySamples();
        }

        // The latency the host has been told after the plug-in had a moment
        // to report another one, which it must not. A report that must not
        // come has no event to wait for: this is the one wait of a fixed
        // length, cut short by a wrong report.
        int latencyUnlessAnotherIsReported (int expected)
        {
            constexpr int kMomentMs = 100;
            testing_helpers::runUntil ([this, expected] { return instance->getLatencySamples() != expected; },
                                       kMomentMs);
            return instance->getLatencySamples();
        }

        void setHostBypass (bool bypassed)
        {
            instance->getBypassParameter()->setValueNotifyingHost (bypassed ? 1.0f : 0.0f);
        }
    };

    Pedal openPedal (PluginFormatKind format, int oversamplingChoice, int bypassMode)
    {
        Pedal pedal;
        pedal.plugin = tarnhowl::test::openPlugin (format);
        pedal.instance = pedal.plugin.instance.get();

        if (pedal.instance != nullptr)
        {
            EXPECT_TRUE (tarnhowl::setHostedParameter (*pedal.instance, "oversampling",
                                                       static_cast<float> (oversamplingChoice)));
            EXPECT_TRUE (tarnhowl::setHostedParameter (*pedal.instance, "bypassMode", static_cast<float> (bypassMode)));
            pedal.instance->prepareToPlay (kSampleRate, kBlockSize);
        }

        return pedal;
    }

    std::vector<float> delayed (const std::vector<float>& x, int samples)
    {
        std::vector<float> y (x.size(), 0.0f);
        std::copy (x.begin(), x.end() - samples, y.begin() + samples);
        return y;
    }

    std::vector<float> part (const std::vector<float>& x, int from, int to)
    {
        return { x.begin() + from, x.begin() + to };
    }

    // The raw value of "bypass" in the state a VST3 plug-in saves: the
    // framework's host wraps it, base64-coded, as "IComponent".
    float savedVst3Bypass (juce::AudioPluginInstance& instance)
    {
        juce::MemoryBlock hostState;
        instance.getStateInformation (hostState);
        const auto wrapper =
            juce::AudioProcessor::getXmlFromBinary (hostState.getData(), static_cast<int> (hostState.getSize()));
        auto* component = wrapper != nullptr ? wrapper->getChildByName ("IComponent") : nullptr;

        juce::MemoryBlock state;
        if (component == nullptr || ! state.fromBase64Encoding (component->getAllSubText()))
            return -1.0f;

        if (const auto xml =
                juce::AudioProcessor::getXmlFromBinary (state.getData(), static_cast<int> (state.getSize())))
            for (auto* param : xml->getChildIterator())
                if (param->getStringAttribute ("id") == "bypass")
                    return static_cast<float> (param->getDoubleAttribute ("value", -1.0));

        return -1.0f;
    }

    std::string formatLabel (PluginFormatKind format)
    {
        return tarnhowl::test::formatName (format);
    }

    //==============================================================================
    using BypassCase = std::tuple<PluginFormatKind, int>; // format, bypass mode

    class HostBypass : public ::testing::TestWithParam<BypassCase>
    {
    };

    // The host's button bypasses the pedal as the footswitch does: both
    // channels carry the input delayed by the reported latency, after the
    // chosen mode's crossfade, and the effect returns when it is released.
    TEST_P (HostBypass, PassesBothChannelsAsTheInputDelayedByTheReportedLatency)
    {
        const auto [format, mode] = GetParam();
        auto pedal = openPedal (format, 1, mode);
        ASSERT_NE (pedal.instance, nullptr);
        auto& instance = *pedal.instance;
        const int latency = pedal.latencyOnceReported (latencyOfChoice (1));
        EXPECT_EQ (latency, latencyOfChoice (1));

        constexpr int kBlocks = 8, kBypassBlock = 2, kReturnBlock = 6;
        const auto input = tarnhowl::makePluckedString (kSampleRate, kBlocks * kBlockSize);
        const auto out = pedal.play (input,
                                     [&] (int start)
                                     {
                                         if (start == kBypassBlock * kBlockSize)
                                             pedal.setHostBypass (true);
                                         if (start == kReturnBlock * kBlockSize)
                                             pedal.setHostBypass (false);
                                     });

        // From the end of the crossfade ("Soft") or at once ("Hard") until
        // the effect returns.
        const int from = kBypassBlock * kBlockSize + (mode == kSoft ? kFadeSamples - 1 : 0);
        const int to = kReturnBlock * kBlockSize;
        const auto dry = delayed (input, latency);
        EXPECT_EQ (part (out.left, from, to), part (dry, from, to));
        EXPECT_EQ (part (out.right, from, to), part (dry, from, to));

        if (mode == kSoft)
        {
            EXPECT_NE (out.left[static_cast<size_t> (from - 1)], dry[static_cast<size_t> (from - 1)]) << "still fading";
        }

        EXPECT_NE (part (out.left, to, kBlocks * kBlockSize), part (dry, to, kBlocks * kBlockSize))
            << "the effect is back";

        if (format == PluginFormatKind::vst3)
        {
            // The host's bypass is our own parameter: the footswitch and its
            // LED follow it.
            EXPECT_EQ (instance.getBypassParameter(), tarnhowl::findHostedParameter (instance, "bypass"));
            pedal.setHostBypass (true);
            tarnhowl::test::processOneBlock (instance);
            EXPECT_EQ (savedVst3Bypass (instance), 1.0f);
        }

        instance.releaseResources();
        EXPECT_TRUE (testing_helpers::deliverPostedMessages());
    }

    INSTANTIATE_TEST_SUITE_P (FormatsAndModes, HostBypass,
                              ::testing::Combine (::testing::Values (PluginFormatKind::vst3, PluginFormatKind::lv2),
                                                  ::testing::Values (kSoft, kHard)),
                              [] (const auto& paramInfo) {
                                  return formatLabel (std::get<0> (paramInfo.param))
                                         + (std::get<1> (paramInfo.param) == kSoft ? "_soft" : "_hard");
                              });

    // LV2 hosts switch the format's "enabled" port, which is not our
    // parameter: the pedal's own footswitch must keep working beside it.
    TEST (HostBypassLv2, TheFootswitchStillBypassesWhileTheHostKeepsThePluginEnabled)
    {
        auto pedal = openPedal (PluginFormatKind::lv2, 0, kHard);
        ASSERT_NE (pedal.instance, nullptr);
        auto& instance = *pedal.instance;
        const int latency = pedal.latencyOnceReported (latencyOfChoice (0));
        ASSERT_EQ (latency, latencyOfChoice (0));
        ASSERT_NE (instance.getBypassParameter(), nullptr);
        EXPECT_NE (instance.getBypassParameter(), tarnhowl::findHostedParameter (instance, "bypass"));

        const auto input = tarnhowl::makePluckedString (kSampleRate, 4 * kBlockSize);
        const auto out = pedal.play (input,
                                     [&] (int start)
                                     {
                                         if (start == kBlockSize)
                                             tarnhowl::setHostedParameter (instance, "bypass", 1.0f);
                                     });

        const auto dry = delayed (input, latency);
        EXPECT_EQ (part (out.left, kBlockSize, 4 * kBlockSize), part (dry, kBlockSize, 4 * kBlockSize));
        EXPECT_EQ (instance.getBypassParameter()->getValue(), 0.0f) << "the host's own switch did not move";

        instance.releaseResources();
        EXPECT_TRUE (testing_helpers::deliverPostedMessages());
    }

    //==============================================================================
    // A pulse in each state, in blocks of 512: engaged (block 2), in the
    // crossfade out (the host's bypass from block 6, the pulse 120 samples
    // in), bypassed (block 10), in the crossfade in (released at block 14)
    // and engaged again (block 18). The pulses lie far enough apart for the
    // circuit to fall silent in between.
    enum class State
    {
        engaged,
        fadingOut,
        bypassed,
        fadingIn
    };

    struct Pulse
    {
        int block;
        State state;
    };

    const std::vector<Pulse> kPulses { { 2, State::engaged },
                                       { 6, State::fadingOut },
                                       { 10, State::bypassed },
                                       { 14, State::fadingIn },
                                       { 18, State::engaged } };
    constexpr int kTimelineBlocks = 21;
    constexpr int kFadePulseOffset = 120, kSteadyPulseOffset = 256;
    constexpr int kMaxLag = 16, kHalfWindow = 64;

    int pulseCentre (const Pulse& pulse)
    {
        return pulse.block * kBlockSize
               + (pulse.state == State::fadingOut || pulse.state == State::fadingIn ? kFadePulseOffset
                                                                                    : kSteadyPulseOffset);
    }

    std::vector<float> pulses()
    {
        std::vector<float> x (static_cast<size_t> (kTimelineBlocks * kBlockSize), 0.0f);

        for (const auto& pulse : kPulses)
        {
            const double centre = pulseCentre (pulse) / kSampleRate;
            for (int n = pulseCentre (pulse) - kHalfWindow; n < pulseCentre (pulse) + kHalfWindow; ++n)
                x[static_cast<size_t> (n)] =
                    static_cast<float> (testing_helpers::smoothPulse (n / kSampleRate, centre));
        }

        return x;
    }

    // One pulse through the circuit without the oversampler, at `offset`
    // samples into the returned buffer.
    constexpr int kIdealOffset = 256;

    std::vector<float> idealPulse (int factor)
    {
        const double centre = kIdealOffset / kSampleRate;
        return testing_helpers::circuitWithoutOversampler ([centre] (double t)
                                                           { return testing_helpers::smoothPulse (t, centre); },
                                                           kSampleRate, factor, 2 * kIdealOffset);
    }

    // Where each pulse arrives in the output: the lag at which the pulse
    // through the circuit (engaged), the pulse itself (bypassed), or their
    // crossfade best matches it.
    std::vector<int> arrivals (const std::vector<float>& output, const std::vector<float>& input,
                               const std::vector<int>& factorAtPulse)
    {
        std::vector<int> lags;

        for (size_t p = 0; p < kPulses.size(); ++p)
        {
            const auto& pulse = kPulses[p];
            const auto ideal = idealPulse (factorAtPulse[p]);
            const int centre = pulseCentre (pulse);
            const int fadeStart = pulse.block * kBlockSize;

            auto wetGain = [&] (int n)
            {
                const double step = std::min (1.0, (n - fadeStart + 1) / static_cast<double> (kFadeSamples));
                switch (pulse.state)
                {
                    case State::engaged:
                        return 1.0;
                    case State::bypassed:
                        return 0.0;
                    case State::fadingOut:
                        return 1.0 - step;
                    case State::fadingIn:
                        return step;
                }
                return 1.0;
            };

            auto model = [&] (int n, int lag)
            {
                const double wet = ideal[static_cast<size_t> (n - lag - centre + kIdealOffset)];
                const double dry = input[static_cast<size_t> (n - lag)];
                const double g = wetGain (n);
                return g * wet + (1.0 - g) * dry;
            };

            const auto arrival =
                testing_helpers::arrivalOf (output, model, centre - kHalfWindow, centre + kHalfWindow, kMaxLag);
            EXPECT_LT (arrival.error, 1.0e-3 * arrival.energy) << "pulse " << p << " matches its model poorly";
            lags.push_back (arrival.lag);
        }

        return lags;
    }

    using TimingCase = std::tuple<PluginFormatKind, int>; // format, oversampling choice

    class HostBypassTiming : public ::testing::TestWithParam<TimingCase>
    {
    };

    TEST_P (HostBypassTiming, APulseArrivesAtTheReportedLatencyEngagedFadingAndBypassed)
    {
        const auto [format, choice] = GetParam();
        auto pedal = openPedal (format, choice, kSoft);
        ASSERT_NE (pedal.instance, nullptr);
        const int latency = pedal.latencyOnceReported (latencyOfChoice (choice));
        EXPECT_EQ (latency, latencyOfChoice (choice));

        const auto input = pulses();
        const auto out = pedal.play (input,
                                     [&] (int start)
                                     {
                                         if (start == 6 * kBlockSize)
                                             pedal.setHostBypass (true);
                                         if (start == 14 * kBlockSize)
                                             pedal.setHostBypass (false);
                                     });

        EXPECT_EQ (out.right, out.left);
        const std::vector<int> factors (kPulses.size(), 2 << choice);
        EXPECT_EQ (arrivals (out.left, input, factors), std::vector<int> (kPulses.size(), latency));

        pedal.instance->releaseResources();
        EXPECT_TRUE (testing_helpers::deliverPostedMessages());
    }

    INSTANTIATE_TEST_SUITE_P (FormatsAndFactors, HostBypassTiming,
                              ::testing::Combine (::testing::Values (PluginFormatKind::vst3, PluginFormatKind::lv2),
                                                  ::testing::Values (0, 1, 2)),
                              [] (const auto& paramInfo)
                              {
                                  return formatLabel (std::get<0> (paramInfo.param)) + "_"
                                         + std::to_string (2 << std::get<1> (paramInfo.param)) + "x";
                              });

    // "8x" chosen while bypassed at "2x" waits for the effect to return, and
    // the latency report with it: until then the bypassed pulse arrives at
    // the old latency, from the crossfade in on at the new one.
    class HostBypassFactorChange : public ::testing::TestWithParam<PluginFormatKind>
    {
    };

    TEST_P (HostBypassFactorChange, TheDryPathFollowsTheReportedLatency)
    {
        auto pedal = openPedal (GetParam(), 0, kSoft);
        ASSERT_NE (pedal.instance, nullptr);
        ASSERT_EQ (pedal.latencyOnceReported (4), 4);

        const auto input = pulses();
        int latencyWhileBypassed = -1;
        const auto out = pedal.play (input,
                                     [&] (int start)
                                     {
                                         if (start == 6 * kBlockSize)
                                             pedal.setHostBypass (true);
                                         if (start == 8 * kBlockSize)
                                             tarnhowl::setHostedParameter (*pedal.instance, "oversampling", 2.0f);
                                         if (start == 12 * kBlockSize)
                                             latencyWhileBypassed = pedal.latencyUnlessAnotherIsReported (4);
                                         if (start == 14 * kBlockSize)
                                             pedal.setHostBypass (false);
                                     });

        EXPECT_EQ (latencyWhileBypassed, 4) << "the factor waits for the effect";
        EXPECT_EQ (pedal.latencyOnceReported (6), 6);
        EXPECT_EQ (out.right, out.left);
        EXPECT_EQ (arrivals (out.left, input, { 2, 2, 2, 8, 8 }), (std::vector<int> { 4, 4, 4, 6, 6 }));

        pedal.instance->releaseResources();
        EXPECT_TRUE (testing_helpers::deliverPostedMessages());
    }

    INSTANTIATE_TEST_SUITE_P (Formats, HostBypassFactorChange,
                              ::testing::Values (PluginFormatKind::vst3, PluginFormatKind::lv2),
                              [] (const auto& paramInfo) { return formatLabel (paramInfo.param); });
}
