#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace tarnhowl
{
    enum class PluginFormatKind
    {
        vst3,
        lv2
    };

    // Opens an installed plug-in bundle the way a host does. Keep the loader
    // alive for as long as the instances it made: the LV2 instance was found
    // through its format object.
    class PluginLoader
    {
    public:
        struct Result
        {
            std::unique_ptr<juce::AudioPluginInstance> instance;
            juce::String error;
        };

        // Must be called on the message thread.
        Result load (PluginFormatKind format, const juce::File& bundle, double sampleRate, int blockSize);

    private:
        juce::OwnedArray<juce::PluginDescription> describeVst3 (const juce::File& bundle);
        juce::OwnedArray<juce::PluginDescription> describeLv2 (const juce::File& bundle);

        juce::VST3PluginFormat vst3;
        juce::LV2PluginFormat lv2;
    };
}
