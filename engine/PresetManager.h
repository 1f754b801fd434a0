#pragma once

#include "PresetRecord.h"
#include "PresetsFile.h"
#include "PresetsFileNotice.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>
#include <vector>

// The processor's presets: the nine factory presets first, then the user
// presets of presets.xml. Applies presets to the parameter tree and keeps the
// user presets file up to date. Holds no lock of its own (one caller at a
// time); each write of the file takes the lock that all instances share.
class PresetManager
{
public:
    using Preset = PresetRecord;

    explicit PresetManager (juce::AudioProcessorValueTreeState& state);
    // Writes once more only if the last write failed, so that its changes
    // still reach the file.
    ~PresetManager();

    void loadPreset (int index);
    void loadFactoryPreset (int index);
    // Stores the current values under the name: over the first user preset
    // of that name, or as a new user preset.
    void savePreset (const juce::String& name);
    // Stores the current values over the user preset at the index, whatever
    // other presets share its name; a factory or out-of-range index does
    // nothing.
    void overwritePreset (int index);
    void deletePreset (int index);

    void saveToDisk() const;
    juce::File getPresetsFile() const;

    // What the player must be told about the presets file, each notice given
    // once: that it could not be read at the start (once per instance), then
    // that a write failed (once per run of failing writes; a write that
    // succeeds ends the run). A write put off because another instance held
    // the file's lock is no failure.
    std::optional<PresetsFileNotice> takePresetsFileNotice();

    juce::AudioProcessorValueTreeState& apvts;
    std::vector<Preset> presets;
    int currentPreset = 0;
    int numFactoryPresets = 0;

    // Writes each stored value, in key order, to its parameter and notifies
    // the host; IDs the tree does not hold are skipped. The editor's browser
    // applies a picked user preset with it too.
    void applyPreset (const Preset& preset);

private:
    void readUserPresets();
    int countUserPresetsNamed (const juce::String& name) const;
    Preset presetOfCurrentValues (const juce::String& name) const;
    // The change that replaces or deletes the user preset at the index, told
    // apart on disk from others of its name and values.
    PresetsFile::Change changeOfUserPreset (int index) const;
    void replaceUserPreset (int index, Preset preset);

    // What this instance changed in its user presets since its last write
    // that succeeded. A write applies exactly these to the presets on disk,
    // so that what other instances saved or deleted there stays; a failed
    // write keeps them for the next one. Not a part of the presets' state,
    // hence written by the const saveToDisk.
    mutable std::vector<PresetsFile::Change> unsavedChanges;

    // The file as this instance last read or wrote it: a write that finds it
    // unchanged on disk need not parse it again.
    mutable PresetsFile::Snapshot lastKnownFile;

    // What is still to be told (see takePresetsFileNotice). A write that
    // keeps the unreadable file aside says where, hence mutable.
    mutable std::optional<PresetsFileNotice> unreadableNotice;
    bool unreadableNoticeTaken = false;
    mutable std::optional<PresetsFileNotice> writeFailedNotice;
    mutable bool writesFailing = false;

    JUCE_DECLARE_NON_COPYABLE (PresetManager)
};
