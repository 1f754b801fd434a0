#pragma once

#include "PresetRecord.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <set>
#include <vector>

// The processor's presets: the nine factory presets first, then the user
// presets of presets.xml. Applies presets to the parameter tree and keeps the
// user presets file up to date. Holds no lock: one caller at a time.
class PresetManager
{
public:
    using Preset = PresetRecord;

    explicit PresetManager (juce::AudioProcessorValueTreeState& state);

    void loadPreset (int index);
    void loadFactoryPreset (int index);
    void savePreset (const juce::String& name);
    void deletePreset (int index);

    void saveToDisk() const;
    juce::File getPresetsFile() const;

    juce::AudioProcessorValueTreeState& apvts;
    std::vector<Preset> presets;
    int currentPreset = 0;
    int numFactoryPresets = 0;

    // Writes each stored value, in key order, to its parameter and notifies
    // the host; IDs the tree does not hold are skipped. The editor's browser
    // applies a picked user preset with it too.
    void applyPreset (const Preset& preset);

private:
    // Names this instance deleted: a write must not bring them back from the
    // file, while keeping the presets that other instances saved there.
    std::set<juce::String> deletedPresetNames;

    JUCE_DECLARE_NON_COPYABLE (PresetManager)
};
