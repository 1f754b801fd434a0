#pragma once

#include "PresetRecord.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <string>
#include <vector>

// The text of presets.xml for a list of user presets, written straight from
// the presets: byte for byte what juce::XmlElement::writeTo gives with its
// default format for the same presets (see PresetsFile::toXml), without
// building an element tree first. A library of ten thousand presets is
// rewritten at every save, so the difference shows: tens of milliseconds
// against hundreds.
namespace PresetsFileText
{
    // The file's bytes (UTF-8; in fact ASCII, as every other character is
    // written as a character reference).
    std::string write (const std::vector<PresetRecord>& userPresets);

    // The presets of bytes that are exactly what write makes of them, read
    // without the framework's parser; nothing for any other bytes, which the
    // framework's parser must read. Such bytes read back through the
    // framework's parser as these very presets, and the check that write
    // gives the bytes again is part of the reading, so the shortcut never
    // reads a file differently: it only spares a large library the
    // framework's element tree when another instance has written the file.
    std::optional<std::vector<PresetRecord>> read (const char* data, size_t size);

    // A "value" as the framework reads it, except that "nan" counts as text
    // that is not a number (0): a NaN would pass the parameters' range
    // limiting and reach the audio thread.
    float valueOf (const juce::String& text);
}
