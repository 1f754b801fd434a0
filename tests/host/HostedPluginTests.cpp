// The plug-in as real hosts see it, through its VST3 and its LV2 bundle.

#include "HostTestSupport.h"
#include "HostedParameters.h"
#include "helpers/MessageLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
    using tarnhowl::PluginFormatKind;
    using tarnhowl::test::openPlugin;

    const std::vector<juce::String> kParameterNames { "Drive",       "Tone",         "Level",     "Bypass",
                                                      "Bypass Mode", "Oversampling", "Diode Mode" };

    std::vector<juce::String> parameterNames (juce::AudioPluginInstance& instance)
    {
        std::vector<juce::String> names;

        for (auto* parameter : instance.getParameters())
            names.push_back (parameter->getName (1024));

        return names;
    }

    class HostedPluginTest : public ::testing::TestWithParam<PluginFormatKind>
    {
    };

    std::string formatLabel (const ::testing::TestParamInfo<PluginFormatKind>& info)
    {
        return tarnhowl::test::formatName (info.param);
    }

    TEST_P (HostedPluginTest, ShowsItsNameAndTheMonoToStereoLayout)
    {
        auto plugin = openPlugin (GetParam());
        ASSERT_NE (plugin.instance, nullptr);
        auto& instance = *plugin.instance;

        EXPECT_EQ (instance.getName(), "Tarnhowl 2");
        EXPECT_EQ (instance.getBusCount (true), 1);
        EXPECT_EQ (instance.getBusCount (false), 1);
        EXPECT_EQ (instance.getBusesLayout().getMainInputChannelSet(), juce::AudioChannelSet::mono());
        EXPECT_EQ (instance.getBusesLayout().getMainOutputChannelSet(), juce::AudioChannelSet::stereo());
        EXPECT_EQ (instance.getTotalNumInputChannels(), 1);
        EXPECT_EQ (instance.getTotalNumOutputChannels(), 2);
    }

    // Our seven parameters, under their own names, and no second bypass:
    // VST3 lists besides them only the wrapper's "Program"; an LV2 host
    // shows the format's "enabled" port as its bypass, which is a port of the
    // format, not a parameter.
    TEST_P (HostedPluginTest, ListsOurSevenParametersAndNoSecondBypass)
    {
        auto plugin = openPlugin (GetParam());
        ASSERT_NE (plugin.instance, nullptr);
        auto& instance = *plugin.instance;

        auto* hostBypass = instance.getBypassParameter();
        ASSERT_NE (hostBypass, nullptr);
        const bool isLv2 = GetParam() == PluginFormatKind::lv2;

        std::vector<juce::String> ours;

        for (auto* parameter : instance.getParameters())
            if (! (isLv2 && parameter == hostBypass) && parameter->getName (1024) != "Program")
                ours.push_back (parameter->getName (1024));

        auto expected = kParameterNames;

        // LV2 hands parameters over as an unordered set; only VST3 keeps ours in order.
        if (isLv2)
        {
            std::sort (ours.begin(), ours.end());
            std::sort (expected.begin(), expected.end());
        }

        EXPECT_EQ (ours, expected);
    }

    // The host's bypass is our "Bypass", so the wrapper adds only its program
    // parameter.
    TEST (HostedVst3Plugin, ListsOurParametersThenTheWrappersProgramAndBypassesWithOurs)
    {
        auto plugin = openPlugin (PluginFormatKind::vst3);
        ASSERT_NE (plugin.instance, nullptr);

        auto expected = kParameterNames;
        expected.push_back ("Program");
        EXPECT_EQ (parameterNames (*plugin.instance), expected);
        EXPECT_EQ (plugin.instance->getBypassParameter(), plugin.instance->getParameters()[3]);
    }

    struct RawValue
    {
        const char* id;
        float value;
    };

    void setAll (juce::AudioPluginInstance& instance, const std::vector<RawValue>& values)
    {
        for (const auto& [id, value] : values)
            ASSERT_TRUE (tarnhowl::setHostedParameter (instance, id, value)) << id;

        // Whatever the host's side posted about the changes is delivered.
        EXPECT_TRUE (testing_helpers::deliverPostedMessages());
    }

    constexpr float kTolerance = 1.0e-6f;

    bool allAre (juce::AudioPluginInstance& instance, const std::vector<RawValue>& values)
    {
        return std::all_of (values.begin(), values.end(),
                            [&instance] (const RawValue& v)
                            { return std::abs (tarnhowl::hostedRawValue (instance, v.id) - v.value) <= kTolerance; });
    }

    // Once the host reads every value as given (or five seconds have
    // passed), checks each.
    void expectAll (juce::AudioPluginInstance& instance, const std::vector<RawValue>& values)
    {
        testing_helpers::runUntil ([&] { return allAre (instance, values); });

        for (const auto& [id, value] : values)
            EXPECT_NEAR (tarnhowl::hostedRawValue (instance, id), value, kTolerance) << id;
    }

    // Every value away from the factory defaults and from kOtherValues.
    const std::vector<RawValue> kSavedValues { { "drive", 0.8f },    { "tone", 0.2f },       { "level", 0.7f },
                                               { "bypass", 1.0f },   { "bypassMode", 1.0f }, { "oversampling", 2.0f },
                                               { "diodeMode", 2.0f } };
    const std::vector<RawValue> kOtherValues { { "drive", 0.1f },    { "tone", 0.9f },       { "level", 0.3f },
                                               { "bypass", 0.0f },   { "bypassMode", 0.0f }, { "oversampling", 1.0f },
                                               { "diodeMode", 0.0f } };

    // JUCE 7.0.5's VST3 host takes the values of the plug-in's controller into
    // its parameter objects only when it sets the plug-in's state. A change
    // made inside the plug-in, like a program change, shows after this.
    void rereadParameters (juce::AudioPluginInstance& instance)
    {
        juce::MemoryBlock state;
        instance.getStateInformation (state);
        instance.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
        EXPECT_TRUE (testing_helpers::deliverPostedMessages());
    }

    TEST (HostedVst3Plugin, RestoresASavedStateAfterTheValuesChanged)
    {
        auto plugin = openPlugin (PluginFormatKind::vst3);
        ASSERT_NE (plugin.instance, nullptr);
        auto& instance = *plugin.instance;

        setAll (instance, kSavedValues);
        juce::MemoryBlock state;
        instance.getStateInformation (state);

        setAll (instance, kOtherValues);
        expectAll (instance, kOtherValues);

        instance.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
        expectAll (instance, kSavedValues);
    }

    TEST (HostedVst3Plugin, AFreshInstanceTakesOverASavedState)
    {
        auto source = openPlugin (PluginFormatKind::vst3);
        auto target = openPlugin (PluginFormatKind::vst3);
        ASSERT_NE (source.instance, nullptr);
        ASSERT_NE (target.instance, nullptr);

        setAll (*source.instance, kSavedValues);
        juce::MemoryBlock state;
        source.instance->getStateInformation (state);

        target.instance->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
        expectAll (*target.instance, kSavedValues);
    }

    // JUCE's LV2 host hands values to the plug-in only with a processed
    // block and never reads restored values back, so the state is compared
    // as the plug-in writes it.
    TEST (HostedLv2Plugin, RestoresASavedStateAfterTheValuesChanged)
    {
        auto plugin = openPlugin (PluginFormatKind::lv2);
        ASSERT_NE (plugin.instance, nullptr);
        auto& instance = *plugin.instance;

        const auto stateAfterSetting = [&instance] (const std::vector<RawValue>& values)
        {
            setAll (instance, values);
            tarnhowl::test::processOneBlock (instance);
            juce::MemoryBlock state;
            instance.getStateInformation (state);
            return state;
        };

        instance.prepareToPlay (tarnhowl::test::kSampleRate, tarnhowl::test::kBlockSize);
        const auto saved = stateAfterSetting (kSavedValues);
        const auto other = stateAfterSetting (kOtherValues);
        ASSERT_NE (other, saved);

        instance.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
        juce::MemoryBlock restored;
        instance.getStateInformation (restored);
        EXPECT_EQ (restored.toString(), saved.toString());
        instance.releaseResources();

        // The blocks above changed the oversampling, so the plug-in may still
        // have a latency report underway on its own message thread as the
        // instance goes, which must be safe.
    }

    TEST (HostedVst3Plugin, NamesTheNineFactoryPrograms)
    {
        auto plugin = openPlugin (PluginFormatKind::vst3);
        ASSERT_NE (plugin.instance, nullptr);

        const std::vector<juce::String> expected { "Vintage Clean Boost", "Vintage Mild Drive", "Vintage Full Brakka",
                                                   "Modern Clean Boost",  "Modern Mild Drive",  "Modern Full Brakka",
                                                   "Open Clean Boost",    "Open Mild Drive",    "Open Full Brakka" };
        std::vector<juce::String> names;

        for (int program = 0; program < plugin.instance->getNumPrograms(); ++program)
            names.push_back (plugin.instance->getProgramName (program));

        EXPECT_EQ (names, expected);
    }

    TEST (HostedVst3Plugin, ProgramFourAppliesModernMildDrive)
    {
        auto plugin = openPlugin (PluginFormatKind::vst3);
        ASSERT_NE (plugin.instance, nullptr);
        auto& instance = *plugin.instance;

        // Start away from the program's choices, so that each of them must move.
        setAll (instance, { { "bypassMode", 1.0f }, { "oversampling", 2.0f }, { "diodeMode", 2.0f } });

        instance.setCurrentProgram (4);
        EXPECT_TRUE (testing_helpers::deliverPostedMessages());
        rereadParameters (instance);

        EXPECT_EQ (instance.getCurrentProgram(), 4);
        expectAll (instance, { { "drive", 0.45f },
                               { "tone", 0.60f },
                               { "level", 0.50f },
                               { "diodeMode", 1.0f },
                               { "oversampling", 0.0f },
                               { "bypassMode", 0.0f } });

        const std::vector<std::pair<const char*, const char*>> choiceTexts { { "diodeMode", "Modern" },
                                                                             { "oversampling", "2x" },
                                                                             { "bypassMode", "Soft" } };
        for (const auto& [id, text] : choiceTexts)
        {
            auto* parameter = tarnhowl::findHostedParameter (instance, id);
            ASSERT_NE (parameter, nullptr) << id;
            EXPECT_EQ (parameter->getCurrentValueAsText(), juce::String (text)) << id;
        }
    }

    // A new instance applies "Mild Drive" of "Vintage", program 1; asking it
    // for program 0 must not be taken for asking for the current program.
    TEST (HostedVst3Plugin, ANewInstanceSelectsProgramZeroAndSoundsLikeItsPreset)
    {
        auto plugin = openPlugin (PluginFormatKind::vst3);
        ASSERT_NE (plugin.instance, nullptr);
        auto& instance = *plugin.instance;
        expectAll (instance, { { "drive", 0.40f }, { "tone", 0.55f }, { "level", 0.55f } });

        instance.setCurrentProgram (0);
        EXPECT_TRUE (testing_helpers::deliverPostedMessages());
        rereadParameters (instance);

        EXPECT_EQ (instance.getCurrentProgram(), 0);
        expectAll (instance, { { "drive", 0.10f },
                               { "tone", 0.55f },
                               { "level", 0.70f },
                               { "diodeMode", 0.0f },
                               { "oversampling", 0.0f },
                               { "bypassMode", 0.0f } });

        // And the saved state is that sound, for the host to restore.
        juce::MemoryBlock state;
        instance.getStateInformation (state);
        auto other = openPlugin (PluginFormatKind::vst3);
        ASSERT_NE (other.instance, nullptr);
        other.instance->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
        expectAll (*other.instance, { { "drive", 0.10f }, { "level", 0.70f } });
    }

    INSTANTIATE_TEST_SUITE_P (Formats, HostedPluginTest,
                              ::testing::Values (PluginFormatKind::vst3, PluginFormatKind::lv2), formatLabel);
}
