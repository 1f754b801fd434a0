#pragma once

#include "PresetRecord.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

// The user presets file presets.xml: its XML form, the reader and the writer.
// Every instance of the plug-in, in any process, shares the one file. So a
// write changes on disk only what the writing instance changed, under a lock
// that all writers take; the old file is replaced only by a new one that was
// written whole; and a file that cannot be read is moved aside rather than
// overwritten, so the user can still recover it.
class PresetsFile
{
public:
    using Preset = PresetRecord;

    // One change that an instance made to its user presets: a save (after)
    // that replaced a preset (before) or added one (no before), or the
    // deletion of a preset (before, no after).
    struct Change
    {
        std::optional<Preset> before;
        std::optional<Preset> after;

        // Which of the instance's presets of before's name and values before
        // is, counted from 0 in list order: two presets alike in name and
        // values are still told apart by their order.
        int occurrence = 0;

        // Whether the instance held only this one preset of before's name: a
        // preset of that name on disk is then this one even if another
        // instance has saved it since. Otherwise only a preset of the same
        // name and the same values is.
        bool nameWasUnique = true;
    };

    explicit PresetsFile (juce::File fileToUse);

    // The user presets in the file, in file order; none when the file is
    // missing or cannot be read.
    std::vector<Preset> read() const;

    // Reads the file, applies the changes in order and replaces the file with
    // the result; every other preset in the file stays as it is. Returns
    // false, leaving the file as it was, when the lock stayed busy or the new
    // file could not be written whole.
    bool write (const std::vector<Change>& changes) const;

    // One change applied to a list of presets as write applies it: the
    // preset it replaces or deletes is the one of the same name and values
    // at the change's occurrence (the last of them when there are fewer);
    // failing that, when the name was unique, the first of that name. A save
    // that finds none replaces the first preset of its name, if it added a
    // preset, or else is appended.
    static void apply (std::vector<Preset>& presets, const Change& change);

    // The presets of a file's text, or nothing when the text is not one whole
    // XML document (only white space and comments may follow the root) or its
    // root is not "Presets". The bytes are the file's raw content.
    static std::optional<std::vector<Preset>> parse (const juce::String& text);
    static std::optional<std::vector<Preset>> parse (const void* data, size_t size);
    static std::optional<std::vector<Preset>> fromXml (const juce::XmlElement& root);
    static juce::XmlElement toXml (const std::vector<Preset>& userPresets);
    // The file's text: the framework's XML text with its default format.
    static juce::String toText (const std::vector<Preset>& userPresets);

    // The lock file beside the presets file, presets.xml.lock.
    juce::File getLockFile() const;

private:
    std::optional<std::vector<Preset>> readFile() const;
    // Where an unreadable file is kept: presets.xml.unreadable, or
    // presets.xml.unreadable.2 and so on when that name is taken.
    juce::File findAsideFile() const;
    bool moveUnreadableFileAside() const;

    juce::File file;
};
