#pragma once

// The help panel's text as it should read, section by section: the help
// panel's tests compare its layout with it, and the tooltip tests find each
// control's description in it.

#include <juce_core/juce_core.h>

#include <vector>

namespace editor_tests
{
    // The help text as it should read: each section's heading and paragraphs.
    struct HelpSection
    {
        const char* heading;
        std::vector<const char*> paragraphs;
    };

    inline const HelpSection kHelpText[] = {
        { "CONTROLS",
          { "Drive - Sets the gain into the clipping stage. Higher = more distortion.",
            "Tone - Tilts the high-frequency response. Lower = darker, higher = brighter.",
            "Level - Final output volume." } },
        { "SELECTORS",
          { "Diode - Picks the clipping topology: Vintage (silicon, warm), Modern (silicon, brighter), or Open "
            "(cleaner, more headroom).",
            "Oversample - Internal oversampling factor: 2x, 4x, or 8x. Higher reduces aliasing at the cost of CPU.",
            "Bypass - Soft (5ms crossfade) or Hard (instant) when the footswitch is toggled." } },
        { "FOOTSWITCH", { "Click to engage/bypass the pedal. The LED above lights when the effect is active." } },
        { "PRESET SYSTEM",
          { "< / > - Step to the previous/next preset.", "Preset Name - Click to open the preset browser.",
            "Save - Save the current settings. From a factory preset, prompts for a new name.",
            "Delete - Delete the current user preset. Factory presets cannot be deleted.",
            "In the browser: left column = categories (Vintage / Modern / Open) and User. Right column = preset "
            "list. Click a name to load.",
            "An asterisk (*) before the preset name means there are unsaved changes." } },
        { "TIPS",
          { "Double-click any knob to reset it to its default value.",
            "Hover over any control to see a description (when tooltips are enabled).",
            "Higher oversampling reduces aliasing on heavy distortion settings, but costs CPU." } },
        { "SIZE", { "Use the gear button to switch between Small / Medium / Large window sizes." } },
    };

    // A paragraph of the help by its section's heading and its place there.
    inline const char* helpParagraph (const char* heading, size_t index)
    {
        for (const auto& section : kHelpText)
            if (juce::String (section.heading) == heading)
                return index < section.paragraphs.size() ? section.paragraphs[index] : nullptr;

        return nullptr;
    }
}
