#pragma once

#include "PresetRecord.h"
#include "PresetsFile.h"
#include "PresetsFileNotice.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

// The processor's presets: the nine factory presets first, then the user
// presets of presets.xml. Applies presets to the parameter tree, knows which
// preset is current and whether the sound still is that preset's, and keeps
// the user presets file up to date; each write of the file takes the lock
// that all instances share.
//
// Threads: the list and the file belong to the message thread (the editor).
// A host changes programs and reads their names on a thread of its own, so
// what that touches never comes from the list: a factory preset comes from
// the constant table, the current preset is atomic, and the one lock here is
// held only for a few stores and loads, never while calling out to the host
// or the framework.
class PresetManager
{
public:
    using Preset = PresetRecord;

    explicit PresetManager (juce::AudioProcessorValueTreeState& state);
    // Writes once more only if the last write failed, so that its changes
    // still reach the file.
    ~PresetManager();

    void loadPreset (int index);
    // From the constant table, without reading the list: safe on a host's thread.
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
    std::atomic<int> currentPreset { 0 };
    int numFactoryPresets = 0;

    // Writes each stored value, in key order, to its parameter and notifies
    // the host; IDs the tree does not hold are skipped.
    void applyPreset (const Preset& preset);

    // A factory preset's program name, "category name", from the constant
    // table; empty outside it. Any thread.
    static juce::String getFactoryProgramName (int index);

    // The factory preset that is current, or, while a user preset is, the
    // factory preset that was current last: the host's program. Any thread.
    int getCurrentProgram() const noexcept { return currentProgram.load(); }

    // Whether the parameters differ from the values that the current preset
    // stores (a value that a preset does not store, and "bypass", never
    // count). Derived from the instance itself, so it holds whoever changed
    // what, with or without a window open. Reads the list: message thread.
    bool isPresetDirty() const;

    // True while a preset's values are being written to the parameters: the
    // changes heard meanwhile are the preset's own.
    bool isPresetChangeInProgress() const noexcept { return presetChangesInProgress.load() > 0; }

    // The current preset as a question names it: equal to getSelection()
    // only as long as neither the current preset nor the list has changed.
    struct Selection
    {
        int index = -1;
        std::uint64_t serial = 0;
    };

    Selection getSelection() const;
    bool isStillSelected (const Selection& selection) const;

    // Tells its listeners, on the message thread, that the current preset or
    // the list changed (a host's program change among them).
    juce::ChangeBroadcaster currentPresetChanges;

private:
    void readUserPresets();
    int countUserPresetsNamed (const juce::String& name) const;
    Preset presetOfCurrentValues (const juce::String& name) const;
    // The change that replaces or deletes the user preset at the index, told
    // apart on disk from others of its name and values.
    PresetsFile::Change changeOfUserPreset (int index) const;
    void replaceUserPreset (int index, Preset preset);
    void makeCurrent (int index);

    // Guards the pairing of currentPreset and selectionSerial.
    mutable std::mutex selectionLock;
    std::uint64_t selectionSerial = 0;
    std::atomic<int> currentProgram { 0 };
    std::atomic<int> presetChangesInProgress { 0 };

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
