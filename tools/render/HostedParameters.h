#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

namespace tarnhowl
{
    // The plug-in's parameters as a host sees them. Hosts know them by name:
    // each format gives them IDs of its own (a hash in VST3, a URI in LV2).
    struct PluginParameterInfo
    {
        const char* id;
        const char* name;
        int numChoices; // 0 for a continuous 0..1 parameter
    };

    inline constexpr std::array<PluginParameterInfo, 7> kPluginParameters { {
        { "drive", "Drive", 0 },
        { "tone", "Tone", 0 },
        { "level", "Level", 0 },
        { "bypass", "Bypass", 2 },
        { "bypassMode", "Bypass Mode", 2 },
        { "oversampling", "Oversampling", 3 },
        { "diodeMode", "Diode Mode", 3 },
    } };

    // The hosted parameter for one of our parameter IDs, or null. Where the
    // host shows a bypass parameter of the format's own beside ours (LV2's
    // "enabled" port, also named "Bypass"), ours is returned.
    juce::AudioProcessorParameter* findHostedParameter (juce::AudioPluginInstance& instance, const juce::String& id);

    // Sets a parameter from its raw value (a choice by its index); false if
    // the plug-in has no such parameter.
    bool setHostedParameter (juce::AudioPluginInstance& instance, const juce::String& id, float rawValue);

    // The raw value of a hosted parameter (a choice's index), or NaN if the
    // plug-in has no such parameter.
    float hostedRawValue (juce::AudioPluginInstance& instance, const juce::String& id);
}
