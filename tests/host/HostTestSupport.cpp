#include "HostTestSupport.h"

#include "helpers/MessageLoop.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tarnhowl::test
{
    juce::File bundleFor (PluginFormatKind format)
    {
        return juce::File (format == PluginFormatKind::vst3 ? TARNHOWL_VST3_BUNDLE : TARNHOWL_LV2_BUNDLE);
    }

    std::string formatName (PluginFormatKind format)
    {
        return format == PluginFormatKind::vst3 ? "vst3" : "lv2";
    }

    juce::File renderTool()
    {
        return juce::File (TARNHOWL_RENDER_TOOL);
    }
    juce::File inProcessRenderTool()
    {
        return juce::File (TARNHOWL_INPROCESS_RENDER_TOOL);
    }

    void processOneBlock (juce::AudioPluginInstance& instance)
    {
        const int channels = std::max (instance.getTotalNumInputChannels(), instance.getTotalNumOutputChannels());
        juce::AudioBuffer<float> buffer (channels, kBlockSize);
        buffer.clear();
        juce::MidiBuffer midi;
        instance.processBlock (buffer, midi);
    }

    HostedPlugin openPlugin (PluginFormatKind format)
    {
        HostedPlugin plugin;
        plugin.loader = std::make_unique<PluginLoader>();
        auto result = plugin.loader->load (format, bundleFor (format), kSampleRate, kBlockSize);

        if (result.instance == nullptr)
            ADD_FAILURE() << "cannot open the " << formatName (format) << " bundle: " << result.error;

        plugin.instance = std::move (result.instance);

        // What the host's side posted while opening is delivered. A new LV2
        // instance also prepares itself at once and queues a latency report
        // on the plug-in's own message thread, which delivers it in its own
        // time: the host reads it with a processed block, and an instance
        // closed with it still underway drops it.
        EXPECT_TRUE (testing_helpers::deliverPostedMessages());
        return plugin;
    }
}
