#pragma once

// The editor's three window sizes and where every child lies at each of
// them, worked out by hand once: the layout test holds the editor's layout to
// it. Elsewhere the tests take the sizes and places from the layout itself
// (editor/EditorLayout.h, made from resources/layout.toml).

#include "editor/EditorLayout.h"
#include "editor/Tarnhowl2Editor.h"

#include <gtest/gtest.h>

namespace editor_tests
{
    using EditorLayout::WindowSize;

    // The gear menu's sizes, in its order.
    inline constexpr WindowSize kSmall = EditorLayout::kWindowSizes[0];
    inline constexpr WindowSize kMedium = EditorLayout::kWindowSizes[1];
    inline constexpr WindowSize kLarge = EditorLayout::kWindowSizes[2];

    struct ChildBounds
    {
        using R = juce::Rectangle<int>;

        WindowSize size;
        R drive, tone, level, diodeMode, oversampling, bypassMode, led, footswitch;
        R gear, previous, label, next, save, remove;
        float labelFontHeight;
    };

    // Small, Medium, Large.
    // clang-format off
    inline const ChildBounds kChildBounds[] {
        { { "Small", 300, 520 },
          { 9, 147, 97, 90 },   { 102, 147, 97, 90 },  { 195, 147, 97, 90 },  { 31, 254, 52, 48 },
          { 124, 254, 52, 48 }, { 228, 257, 30, 41 },  { 128, 319, 45, 41 },  { 109, 371, 82, 76 },
          { 8, 4, 24, 28 },     { 36, 4, 20, 28 },     { 60, 4, 120, 28 },    { 184, 4, 20, 28 },
          { 208, 4, 40, 28 },   { 252, 4, 40, 28 },    10.0f },
        { { "Medium", 450, 780 },
          { 13, 220, 145, 135 }, { 153, 220, 145, 135 }, { 292, 220, 145, 135 }, { 47, 381, 78, 73 },
          { 186, 381, 78, 73 },  { 342, 386, 45, 62 },   { 192, 479, 67, 62 },   { 164, 557, 123, 114 },
          { 8, 13, 28, 28 },     { 40, 13, 24, 28 },     { 68, 13, 238, 28 },    { 310, 13, 24, 28 },
          { 338, 13, 50, 28 },   { 392, 13, 50, 28 },    13.0f },
        { { "Large", 600, 1040 },
          { 18, 293, 193, 180 }, { 203, 293, 193, 180 }, { 389, 293, 193, 180 }, { 62, 508, 104, 97 },
          { 248, 508, 104, 97 }, { 456, 515, 59, 83 },   { 255, 639, 89, 83 },   { 218, 743, 163, 152 },
          { 8, 22, 37, 28 },     { 49, 22, 32, 28 },     { 85, 22, 329, 28 },    { 418, 22, 32, 28 },
          { 454, 22, 67, 28 },   { 525, 22, 67, 28 },    17.333334f },
    };
    // clang-format on

    // Every pedal control, bar button and the label where the table puts them.
    inline void expectEveryChildAt (const Tarnhowl2Editor& e, const ChildBounds& c)
    {
        EXPECT_EQ (e.driveKnob.getBounds(), c.drive);
        EXPECT_EQ (e.toneKnob.getBounds(), c.tone);
        EXPECT_EQ (e.levelKnob.getBounds(), c.level);
        EXPECT_EQ (e.diodeModeSelector.getBounds(), c.diodeMode);
        EXPECT_EQ (e.oversamplingSelector.getBounds(), c.oversampling);
        EXPECT_EQ (e.bypassModeToggle.getBounds(), c.bypassMode);
        EXPECT_EQ (e.led.getBounds(), c.led);
        EXPECT_EQ (e.footswitch.getBounds(), c.footswitch);
        EXPECT_EQ (e.gearButton.getBounds(), c.gear);
        EXPECT_EQ (e.prevPresetButton.getBounds(), c.previous);
        EXPECT_EQ (e.presetLabel.getBounds(), c.label);
        EXPECT_EQ (e.nextPresetButton.getBounds(), c.next);
        EXPECT_EQ (e.savePresetButton.getBounds(), c.save);
        EXPECT_EQ (e.deletePresetButton.getBounds(), c.remove);
        EXPECT_EQ (e.presetLabel.getFont().getHeight(), c.labelFontHeight);
        EXPECT_EQ (e.presetLabel.getFont().getStyleFlags(), juce::Font::plain);
    }

    // Every pedal control, bar button and the label where the layout puts
    // them for the editor's current size.
    inline void expectEveryChildLaidOutForItsSize (const Tarnhowl2Editor& e)
    {
        using namespace EditorLayout;
        const int w = e.getWidth(), h = e.getHeight();
        const auto bar = presetBar (w, h);

        EXPECT_EQ (e.driveKnob.getBounds(), placeOnBody (kDriveKnob, w, h));
        EXPECT_EQ (e.toneKnob.getBounds(), placeOnBody (kToneKnob, w, h));
        EXPECT_EQ (e.levelKnob.getBounds(), placeOnBody (kLevelKnob, w, h));
        EXPECT_EQ (e.diodeModeSelector.getBounds(), placeOnBody (kDiodeModeSelector, w, h));
        EXPECT_EQ (e.oversamplingSelector.getBounds(), placeOnBody (kOversamplingSelector, w, h));
        EXPECT_EQ (e.bypassModeToggle.getBounds(), placeOnBody (kBypassModeToggle, w, h));
        EXPECT_EQ (e.led.getBounds(), placeOnBody (kLed, w, h));
        EXPECT_EQ (e.footswitch.getBounds(), placeOnBody (kFootswitch, w, h));
        EXPECT_EQ (e.gearButton.getBounds(), bar.gear);
        EXPECT_EQ (e.prevPresetButton.getBounds(), bar.previous);
        EXPECT_EQ (e.presetLabel.getBounds(), bar.label);
        EXPECT_EQ (e.nextPresetButton.getBounds(), bar.next);
        EXPECT_EQ (e.savePresetButton.getBounds(), bar.save);
        EXPECT_EQ (e.deletePresetButton.getBounds(), bar.remove);
        EXPECT_EQ (e.presetLabel.getFont().getHeight(), bar.labelFontHeight);
    }
}
