#pragma once

#include "PresetRecord.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <string>
#include <vector>

// The user presets file presets.xml: its XML form, the reader and the writer.
// Every instance of the plug-in, in any process, shares the one file. So a
// write changes on disk only what the writing instance changed, under a lock
// that all writers take; the old file is replaced only by a new one that was
// written whole; and what a write would drop of a file it cannot make sense
// of is first kept aside, so the user can still recover it. A file that
// cannot be opened or read at all is never touched: the write fails.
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

    // What a file's text holds: the presets of its first root, and whether
    // more than white space and comments follows that root (which a write
    // drops).
    struct Parsed
    {
        std::vector<Preset> presets;
        bool textAfterRoot = false;
    };

    // What reading the file found.
    struct Contents
    {
        enum class State
        {
            missing,
            cannotRead, // it exists but could not be opened or read to its end
            doesNotParse, // read whole, but not a "Presets" document
            parsed
        };

        State state = State::missing;
        Parsed parsed; // parsed only
        juce::String reason; // cannotRead only: why, in the system's words
        juce::MemoryBlock bytes; // the bytes read: doesNotParse and parsed
    };

    // The file as an instance last read or wrote it, so that a write that
    // finds those very bytes on disk need not parse them again.
    struct Snapshot
    {
        std::string bytes;
        std::vector<Preset> presets;
    };

    // The user presets that an instance lists, in list order.
    struct ListedPresets
    {
        std::vector<Preset>::const_iterator begin, end;
    };

    struct WriteResult
    {
        enum class Outcome
        {
            written,
            deferred, // another holder kept the lock for the whole wait
            failed
        };

        Outcome outcome = Outcome::written;
        juce::String reason; // failed only: why, in the system's words
        juce::File keptAside; // where this write kept the old file's bytes, if it did
    };

    explicit PresetsFile (juce::File fileToUse);

    Contents load() const;

    // The user presets in the file, in file order; none when the file is
    // missing or cannot be read.
    std::vector<Preset> read() const;

    // Under the lock, reads the file, applies the changes in order and
    // replaces the file with the result; every other preset in the file stays
    // as it is. When the file is missing, empty or does not parse, the
    // instance's own list (which holds the changes already) is written
    // instead. A file that does not parse, or has text after its root, is
    // first copied aside. A file that cannot be opened or read fails the
    // write; so does a new file that could not be written whole. A write that
    // does not happen leaves the file as it was. With lastKnown, the file's
    // bytes as last read or written are compared before parsing, and updated.
    WriteResult write (const std::vector<Change>& changes, ListedPresets instanceList,
                       Snapshot* lastKnown = nullptr) const;

    // One change applied to a list of presets as write applies it: the
    // preset it replaces or deletes is the one of the same name and values
    // at the change's occurrence (the last of them when there are fewer);
    // failing that, when the name was unique, the first of that name. A save
    // that replaces nothing, having added a preset or found its preset gone,
    // is appended.
    static void apply (std::vector<Preset>& presets, const Change& change);

    // The presets of a file's text as the framework's reader takes them,
    // from the first root element, or nothing when the text does not parse
    // or its root is not "Presets". The bytes are the file's raw content.
    static std::optional<Parsed> parse (const juce::String& text);
    static std::optional<Parsed> parse (const void* data, size_t size);
    static std::optional<std::vector<Preset>> fromXml (const juce::XmlElement& root);
    static juce::XmlElement toXml (const std::vector<Preset>& userPresets);
    // The file's text: the framework's XML text with its default format.
    static juce::String toText (const std::vector<Preset>& userPresets);

    // The lock file beside the presets file, presets.xml.lock.
    juce::File getLockFile() const;

    // Where the next copy kept aside goes: presets.xml.unreadable, or
    // presets.xml.unreadable.2 and so on when that name is taken.
    juce::File findAsideFile() const;

private:
    juce::File file;
};
