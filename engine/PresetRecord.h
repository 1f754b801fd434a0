#pragma once

#include <juce_core/juce_core.h>

#include <map>

// One preset: its name, its category (the voice, for factory presets), and
// the raw value it stores for each parameter, by ID. "bypass" is never stored.
struct PresetRecord
{
    juce::String name;
    juce::String category;
    std::map<juce::String, float> values;
    bool isFactory = false;
};
