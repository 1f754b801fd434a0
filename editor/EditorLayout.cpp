/*
 * Turns a window size into pixel bounds for the editor's children. presetBarHeight fixes the top
 * bar's height. placeOnBody scales a control's design box onto the body below the bar, and
 * presetBar lays out the bar's six children from both edges toward the name label. Both layouts
 * call presetBarHeight first, so they agree on where the bar ends.
 */
#include "EditorLayout.h"

#include <cmath>

namespace
{
    // Halves away from zero, unlike juce::roundToInt.
    int nearest (float value)
    {
        return static_cast<int> (std::round (value));
    }
}

namespace EditorLayout
{
    int presetBarHeight (int windowHeight) noexcept
    {
        return std::max (kMinBarHeight, juce::roundToInt (static_cast<float> (windowHeight) * kBarHeightShare));
    }

    juce::Rectangle<int> placeOnBody (DesignBox box, int windowWidth, int windowHeight)
    {
        const int bar = presetBarHeight (windowHeight);
        const float sx = static_cast<float> (windowWidth) / kBodyDesignWidth;
        // sy scales only the height left under the bar. The bar's height is then added to y, so a
        // design centreY of 0 lands on the bar's lower edge.
        const float sy = static_cast<float> (windowHeight - bar) / kBodyDesignHeight;

        return { nearest (box.centreX * sx - (box.width * sx) * 0.5f),
                 nearest ((box.centreY * sy + static_cast<float> (bar)) - (box.height * sy) * 0.5f),
                 nearest (box.width * sx), nearest (box.height * sy) };
    }

    PresetBar presetBar (int windowWidth, int windowHeight)
    {
        const int bar = presetBarHeight (windowHeight);
        const int h = std::min (kMaxButtonHeight, bar - kButtonHeightMargin);
        const int y = (bar - h) / 2;
        const float s = static_cast<float> (windowWidth) / kBarReferenceWidth;

        const int gearW = std::max (kMinGearWidth, juce::roundToInt (kGearWidth * s));
        const int arrowW = std::max (kMinArrowWidth, juce::roundToInt (kArrowWidth * s));
        const int buttonW = std::max (kMinButtonWidth, juce::roundToInt (kButtonWidth * s));

        const int labelLeft = kBarEdge + gearW + kBarGap + arrowW + kBarGap;
        // labelRight subtracts everything right of the label: two buttons, ">" and three gaps. The
        // label takes the width that remains, never less than kMinLabelWidth.
        const int labelRight = windowWidth - kBarEdge - 2 * buttonW - kBarGap - arrowW - 2 * kBarGap;

        PresetBar layout;
        layout.gear = { kBarEdge, y, gearW, h };
        layout.remove = { windowWidth - buttonW - kBarEdge, y, buttonW, h };
        layout.save = { windowWidth - 2 * buttonW - kBarEdge - kBarGap, y, buttonW, h };
        layout.previous = { kBarEdge + gearW + kBarGap, y, arrowW, h };
        layout.next = { windowWidth - 2 * buttonW - arrowW - kBarEdge - 2 * kBarGap, y, arrowW, h };
        layout.label = { labelLeft, y, std::max (kMinLabelWidth, labelRight - labelLeft), h };
        layout.labelFontHeight = std::max (kMinLabelFontHeight, kLabelFontHeight * s);
        return layout;
    }
}
