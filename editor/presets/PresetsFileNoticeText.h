#pragma once

#include "engine/PresetsFileNotice.h"

#include <juce_core/juce_core.h>

// The words of the one-button message dialog that tells the player about the
// presets file: that it could not be read (and where its bytes were, or will
// be, kept), or that a save or a delete could not be written to it.
struct PresetsFileNoticeText
{
    juce::String title;
    juce::String message;

    static PresetsFileNoticeText of (const PresetsFileNotice& notice);
};
