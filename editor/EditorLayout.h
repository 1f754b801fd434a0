#pragma once

#include <juce_graphics/juce_graphics.h>

// Where the editor's children go for a window of a given size. The pedal's
// controls are placed on the body's design grid (80.769 × 140 units, not
// square in pixels); the preset bar's buttons scale with the window's width
// from a 450-pixel reference. Pure arithmetic, in 32-bit floats as written.
namespace EditorLayout
{
    // A control's centre and size in body design units.
    struct DesignBox
    {
        float centreX, centreY, width, height;
    };

    // clang-format off
    inline constexpr DesignBox kDriveKnob            { 15.384617f, 45.0f, 26.0f, 26.0f };
    inline constexpr DesignBox kToneKnob             { 40.384617f, 45.0f, 26.0f, 26.0f };
    inline constexpr DesignBox kLevelKnob            { 65.384613f, 45.0f, 26.0f, 26.0f };
    inline constexpr DesignBox kDiodeModeSelector    { 15.384617f, 70.0f, 14.0f, 14.0f };
    inline constexpr DesignBox kOversamplingSelector { 40.384617f, 70.0f, 14.0f, 14.0f };
    inline constexpr DesignBox kBypassModeToggle     { 65.384613f, 70.0f,  8.0f, 12.0f };
    inline constexpr DesignBox kLed                  { 40.384617f, 88.0f, 12.0f, 12.0f };
    inline constexpr DesignBox kFootswitch           { 40.384617f, 108.0f, 22.0f, 22.0f };
    // clang-format on

    // The bounds of a control in a window of the given size.
    juce::Rectangle<int> placeOnBody (DesignBox box, int windowWidth, int windowHeight);

    struct PresetBar
    {
        juce::Rectangle<int> gear, previous, label, next, save, remove;
        float labelFontHeight;
    };

    // The bar's children, left to right: gear, "<", name, ">", "Save", "Delete".
    PresetBar presetBar (int windowWidth, int windowHeight);
}
