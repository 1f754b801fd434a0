#pragma once

#include <juce_graphics/juce_graphics.h>

// Where the editor's children go for a window of a given size. The pedal's
// controls are placed on the body's design grid (units that are not square
// in pixels); the preset bar's buttons scale with the window's width from a
// reference width. Pure arithmetic, in 32-bit floats as written.
namespace EditorLayout
{
    // A window size that the gear menu offers.
    struct WindowSize
    {
        const char* name;
        int width, height;
    };

    // A control's centre and size in body design units.
    struct DesignBox
    {
        float centreX, centreY, width, height;
    };
}

// The numbers (window sizes, bar rule, body grid, each control's box) come
// from resources/layout.toml, which the art and the end-to-end test read too.
#include "editor/EditorLayoutValues.h"

namespace EditorLayout
{
    // The preset bar's height for a window of the given height. The layout,
    // the editor's painting and the sprite controls all use it, so that the
    // bar and the pedal body meet on the same pixel row.
    int presetBarHeight (int windowHeight) noexcept;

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
