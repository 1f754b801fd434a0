#pragma once

#include "PresetRecord.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <set>
#include <vector>

// The user presets file presets.xml: its XML form, the reader and the writer.
// Every instance of the plug-in shares the one file, so a write merges in the
// presets that other instances put there, and a file that cannot be read is
// moved aside rather than overwritten, so the user can still recover it.
class PresetsFile
{
public:
    using Preset = PresetRecord;

    explicit PresetsFile (juce::File fileToUse);

    // The user presets in the file, in file order; none when the file is
    // missing or cannot be read.
    std::vector<Preset> read() const;

    // Rewrites the file with ownPresets, followed by the presets on disk that
    // the writer neither holds (by exact name) nor has deleted. The old file
    // stays whole if the write fails.
    void write (const std::vector<Preset>& ownPresets, const std::set<juce::String>& deletedNames) const;

    // The presets of a file's text, or nothing when the text is not one whole
    // XML document (only white space and comments may follow the root) or its
    // root is not "Presets". The bytes are the file's raw content.
    static std::optional<std::vector<Preset>> parse (const juce::String& text);
    static std::optional<std::vector<Preset>> parse (const void* data, size_t size);
    static std::optional<std::vector<Preset>> fromXml (const juce::XmlElement& root);
    static juce::XmlElement toXml (const std::vector<Preset>& userPresets);

private:
    std::optional<std::vector<Preset>> readFile() const;
    // Where an unreadable file is kept: presets.xml.unreadable, or
    // presets.xml.unreadable.2 and so on when that name is taken.
    juce::File findAsideFile() const;
    bool moveUnreadableFileAside() const;

    juce::File file;
};
