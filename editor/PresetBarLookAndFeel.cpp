/*
 * Draws the editor's buttons, its popup menus and its tooltips in flat palette colours by
 * overriding the matching LookAndFeel_V4 hooks. Button text picks a larger font lifted by a pixel
 * when the button carries the gear's component ID. For tooltips, getTooltipBounds estimates
 * through tooltipLines how many lines drawTooltip's fitted text will use, and makes the box one
 * line height taller for each line past the first. Both methods must therefore keep the same font
 * height, text insets and three-line limit.
 */
#include "PresetBarLookAndFeel.h"

#include "JuceCompat.h"
#include "Palette.h"

namespace
{
    const juce::Colour kButtonFill { Palette::kRaised };
    const juce::Colour kButtonFillOver { Palette::kHighlight };
    const juce::Colour kButtonFillDown { Palette::kSeparator };
    const juce::Colour kOutline { Palette::kButtonOutline };
    constexpr float kButtonCorner = 3.0f;

    // The gear glyph is drawn larger and a pixel higher to sit level with the words.
    constexpr float kGearFontHeight = 21.0f;
    constexpr float kButtonFontHeight = 11.0f;

    const juce::Colour kMenuBackground { Palette::kSurface };
    const juce::Colour kMenuSeparator { Palette::kSeparator };
    const juce::Colour kMenuHighlight { Palette::kHighlight };
    const juce::Colour kMenuInactiveText { Palette::kDisabledText };
    const juce::Colour kMenuShortcutText { Palette::kShortcutText };
    constexpr int kMenuInset = 8;
    constexpr int kTickBoxWidth = 14;
    constexpr float kTickThickness = 1.8f;
    constexpr float kMenuFontHeight = 12.0f;
    constexpr float kShortcutFontHeight = 11.0f;

    const juce::Colour kTooltipFill { Palette::kTooltip };
    constexpr float kTooltipFontHeight = 12.0f;
    constexpr float kTooltipCorner = 6.0f;
    constexpr int kTooltipHeight = 24;
    constexpr int kTooltipPadding = 16;
    constexpr int kTooltipRise = 30;
    // Caps both the height that getTooltipBounds reserves and the lines that drawFittedText may
    // use, so the box never asks for more than three lines of room.
    constexpr int kTooltipMaxLines = 3;
    constexpr int kTooltipTextInsetX = 6;
    constexpr int kTooltipTextInsetY = 4;
    // Matches the tooltip font height, so each extra line adds exactly one font's height to the
    // box.
    constexpr int kTooltipLineHeight = 12;

    // The number of lines that the tooltip's fitted text takes in a box
    // that gives it room for them: one while squeezing it to the framework's
    // smallest width still fits it on one line; otherwise as many as the
    // framework's line splitting settles on, up to three.
    int tooltipLines (float lineWidth, int textWidth)
    {
        const auto room = static_cast<float> (textWidth);

        // A non-positive room (a box no wider than its two insets) counts as one line. So does
        // text that still fits once squeezed by the minimum scale: a 200 px line with a factor of
        // 0.7 needs 140 px, so 150 px of room keeps it on one line.
        if (textWidth <= 0 || lineWidth * juce::Font::getDefaultMinimumHorizontalScaleFactor() < room)
            return 1;

        // The framework stops adding lines once they hold the text with an
        // allowance of 80 px for uneven breaks.
        constexpr float kUnevenBreaksAllowance = 80.0f;
        // Example: a 500 px line in 200 px of room gives (500 + 80) / 200 = 2 after truncation,
        // plus one is 3. A 250 px line gives 1 + 1 = 2, which is also the clamp's floor.
        const auto linesWanted = static_cast<int> ((lineWidth + kUnevenBreaksAllowance) / room);
        return juce::jlimit (2, kTooltipMaxLines, linesWanted + 1);
    }
}

// The supplied background colour is ignored: a pressed fill wins over a hover fill. The outline is
// inset half a pixel so its 1 px stroke lands on whole pixels, and its size is clamped at zero for
// buttons under a pixel wide or high.
void PresetBarLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                 bool isMouseOver, bool isDown)
{
    const auto width = static_cast<float> (button.getWidth());
    const auto height = static_cast<float> (button.getHeight());

    g.setColour (isDown ? kButtonFillDown : (isMouseOver ? kButtonFillOver : kButtonFill));
    g.fillRoundedRectangle (0.0f, 0.0f, width, height, kButtonCorner);

    g.setColour (kOutline);
    g.drawRoundedRectangle (0.5f, 0.5f, std::max (0.0f, width - 1.0f), std::max (0.0f, height - 1.0f), kButtonCorner,
                            1.0f);
}

void PresetBarLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto text = button.getButtonText();
    // The editor sets this ID on the gear button before it is shown, so the gear is drawn at 21 px
    // and every other button at 11 px.
    const bool isGear = button.getComponentID() == PresetBarLookAndFeel::kGearButtonID;

    g.setColour (juce::Colours::white);
    g.setFont (compat::plainFont (isGear ? kGearFontHeight : kButtonFontHeight));
    // The gear's text box is moved up one pixel. The final true lets text too long for the button
    // end in an ellipsis.
    g.drawText (text, juce::Rectangle<int> (0, isGear ? -1 : 0, button.getWidth(), button.getHeight()),
                juce::Justification::centred, true);
}

void PresetBarLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.setColour (kMenuBackground);
    g.fillRect (0, 0, width, height);
    g.setColour (kOutline);
    g.drawRect (0, 0, width, height, 1);
}

void PresetBarLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                              bool isActive, bool isHighlighted, bool isTicked, bool,
                                              const juce::String& text, const juce::String& shortcutKeyText,
                                              const juce::Drawable*, const juce::Colour*)
{
    const int x = area.getX();
    const int y = area.getY();
    const int w = area.getWidth();
    const int h = area.getHeight();

    // A separator is a 1 px line across the row's middle, inset on both sides; a row no wider than
    // two insets draws nothing.
    if (isSeparator)
    {
        const int left = x + kMenuInset;
        const int right = x + w - kMenuInset;

        if (right > left)
        {
            g.setColour (kMenuSeparator);
            g.fillRect (left, y + h / 2, right - left, 1);
        }

        return;
    }

    if (isHighlighted)
    {
        g.setColour (kMenuHighlight);
        g.fillRect (area);
    }

    // The text area is the row less an inset on each side, clamped at zero width.
    auto textArea = juce::Rectangle<int> (x + kMenuInset, y, std::max (0, w - 2 * kMenuInset), std::max (0, h));

    if (isTicked)
    {
        // A ticked item gives up to 14 px on the left of the text area to the check mark, so its
        // label starts after the tick. The mark runs from the middle left, down to 4 px above the
        // bottom, then up to 4 px below the top right.
        const auto tick = textArea.removeFromLeft (std::min (kTickBoxWidth, textArea.getWidth())).toFloat();

        juce::Path mark;
        mark.startNewSubPath (tick.getX() + 2.0f, tick.getY() + tick.getHeight() / 2.0f);
        mark.lineTo (tick.getX() + 5.0f, tick.getY() + tick.getHeight() - 4.0f);
        mark.lineTo (tick.getX() + tick.getWidth() - 2.0f, tick.getY() + 4.0f);

        g.setColour (juce::Colours::white);
        g.strokePath (mark,
                      juce::PathStrokeType (kTickThickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }

    g.setColour (isActive ? juce::Colours::white : kMenuInactiveText);
    g.setFont (compat::plainFont (kMenuFontHeight));
    g.drawText (text, textArea, juce::Justification::centredLeft, true);

    if (shortcutKeyText.isNotEmpty())
    {
        g.setColour (kMenuShortcutText);
        g.setFont (compat::plainFont (kShortcutFontHeight));
        // The shortcut is right-aligned across the full inset row rather than the shortened text
        // area, so it lines up the same whether or not the row is ticked.
        g.drawText (shortcutKeyText, juce::Rectangle<int> (x + kMenuInset, y, std::max (0, w - 2 * kMenuInset), h),
                    juce::Justification::centredRight, true);
    }
}

juce::Rectangle<int> PresetBarLookAndFeel::getTooltipBounds (const juce::String& tipText,
                                                             juce::Point<int> screenPosition,
                                                             juce::Rectangle<int> parentArea)
{
    const float lineWidth = compat::stringWidth (compat::plainFont (kTooltipFontHeight), tipText);
    const int boxWidth = juce::roundToInt (lineWidth) + kTooltipPadding;
    // The width is the one-line text width plus 16 px of padding, capped at the parent's width.
    const int width = std::min (boxWidth, parentArea.getWidth());

    // A taller box for a tip that the drawing has to break into lines; it
    // grows upward, so its bottom stays as far above the pointer.
    const int extraLines = tooltipLines (lineWidth, width - 2 * kTooltipTextInsetX) - 1;
    const int boxHeight = kTooltipHeight + extraLines * kTooltipLineHeight;

    // x starts at the pointer and is clamped using the unclamped box width, so a box wider than
    // the parent stays at the parent's left edge. Near the top edge, the y clamp can bring the box
    // down over the pointer.
    const int x = juce::jlimit (parentArea.getX(), parentArea.getX() + std::max (0, parentArea.getWidth() - boxWidth),
                                screenPosition.x);
    const int y = juce::jlimit (parentArea.getY(), parentArea.getY() + std::max (0, parentArea.getHeight() - boxHeight),
                                screenPosition.y - kTooltipRise - extraLines * kTooltipLineHeight);

    // The height is capped at the parent's height, like the width.
    return { x, y, width, std::min (boxHeight, parentArea.getHeight()) };
}

// The path is filled and stroked so the rounded corners keep their outline. The corners outside it
// stay unpainted, which is why the editor makes its tooltip window non-opaque. The text insets and
// line cap here are the ones getTooltipBounds assumed.
void PresetBarLookAndFeel::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    juce::Path outline;
    outline.addRoundedRectangle (0.0f, 0.0f, static_cast<float> (width), static_cast<float> (height), kTooltipCorner);

    g.setColour (kTooltipFill);
    g.fillPath (outline);
    g.setColour (kOutline);
    g.strokePath (outline, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    g.setColour (juce::Colours::white);
    g.setFont (compat::plainFont (kTooltipFontHeight));
    g.drawFittedText (text,
                      juce::Rectangle<int> (kTooltipTextInsetX, kTooltipTextInsetY, width - 2 * kTooltipTextInsetX,
                                            height - 2 * kTooltipTextInsetY),
                      juce::Justification::centred, kTooltipMaxLines);
}
