// The layout's own rules: the preset bar's height, and the Python side of the
// layout (which places the art's frames and the end-to-end script's clicks)
// putting every child where the editor does. Where the children lie at each
// window size is the editor's layout test (Tarnhowl2EditorTests.cpp).

#include "editor/EditorLayout.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cstdio>

namespace
{
    juce::String line (const char* size, const char* child, juce::Rectangle<int> r)
    {
        return juce::String (size) + " " + child + " " + juce::String (r.getX()) + " " + juce::String (r.getY()) + " "
               + juce::String (r.getWidth()) + " " + juce::String (r.getHeight());
    }

    // The lines that `resources/layout.py bounds` prints, from the editor's
    // own layout.
    juce::StringArray editorBounds()
    {
        using namespace EditorLayout;

        const std::pair<const char*, DesignBox> controls[] {
            { "driveKnob", kDriveKnob },
            { "toneKnob", kToneKnob },
            { "levelKnob", kLevelKnob },
            { "diodeModeSelector", kDiodeModeSelector },
            { "oversamplingSelector", kOversamplingSelector },
            { "bypassModeToggle", kBypassModeToggle },
            { "led", kLed },
            { "footswitch", kFootswitch },
        };

        juce::StringArray lines;

        for (const auto& size : kWindowSizes)
        {
            for (const auto& [name, box] : controls)
                lines.add (line (size.name, name, placeOnBody (box, size.width, size.height)));

            const auto bar = presetBar (size.width, size.height);

            for (const auto& [name, bounds] : { std::pair { "gear", bar.gear }, std::pair { "previous", bar.previous },
                                                std::pair { "label", bar.label }, std::pair { "next", bar.next },
                                                std::pair { "save", bar.save }, std::pair { "remove", bar.remove } })
                lines.add (line (size.name, name, bounds));

            char fontHeight[32];
            std::snprintf (fontHeight, sizeof (fontHeight), "%.9g", static_cast<double> (bar.labelFontHeight));
            lines.add (juce::String (size.name) + " labelFontHeight " + juce::String (fontHeight));
        }

        return lines;
    }
}

TEST (EditorLayout, PresetBarHeightFollowsTheWindowHeight)
{
    struct Case
    {
        int height, bar;
    };

    for (const auto c : { Case { 780, 54 }, Case { 520, 36 }, Case { 1040, 72 }, Case { 471, 32 }, Case { 472, 33 },
                          Case { 0, 32 }, Case { 2000, 138 } })
        EXPECT_EQ (EditorLayout::presetBarHeight (c.height), c.bar) << c.height;
}

TEST (EditorLayout, ThePythonSidePutsEveryChildWhereTheEditorDoes)
{
    // Written by `resources/layout.py bounds` when the tests are built.
    const juce::File printed { TARNHOWL_LAYOUT_BOUNDS };
    ASSERT_TRUE (printed.existsAsFile()) << printed.getFullPathName();

    EXPECT_EQ (printed.loadFileAsString().trimEnd().toStdString(), editorBounds().joinIntoString ("\n").toStdString());
}
