#pragma once

#include <juce_core/juce_core.h>

// Something about the user presets file that the player must be told, kept
// by the preset manager until a window shows it.
struct PresetsFileNotice
{
    enum class Kind
    {
        // The file could not be read when the instance started, so none of
        // its presets is listed.
        unreadableAtStart,
        // A save or a delete could not be written to the file; the list keeps
        // the change and the next write tries again.
        writeFailed
    };

    Kind kind = Kind::writeFailed;
    juce::File file; // presets.xml
    // unreadableAtStart: where the file's bytes were kept, or will be kept at
    // the next write; none when the file is left where it is.
    juce::File keptAs;
    bool kept = false;
    juce::String reason; // why it could not be read or written, in the system's words; may be empty
};
