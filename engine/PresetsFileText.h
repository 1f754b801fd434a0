#pragma once

#include "PresetRecord.h"

#include <juce_core/juce_core.h>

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
}
