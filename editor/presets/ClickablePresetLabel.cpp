#include "ClickablePresetLabel.h"

#include "editor/Palette.h"

#include <algorithm>

namespace
{
    constexpr juce::uint32 kPlateColour = Palette::kPlate;
    constexpr juce::uint32 kInnerLineColour = Palette::kPlateInnerLine;
    constexpr juce::uint32 kOuterLineColour = Palette::kOutline;
    constexpr juce::uint32 kMarkerColour = Palette::kMarker;
    constexpr juce::uint32 kNameColour = Palette::kTextLight;

    constexpr float kCornerRadius = 3.0f;
    constexpr float kLineThickness = 1.0f;

    // The text keeps 4 pixels clear of the plate's left and right ends.
    constexpr int kTextInset = 4;

    // Fitting shrinks the font in these steps, and only while it is taller
    // than the smallest height: below it a name would no longer be legible.
    constexpr float kFittingStep = 0.5f;
    constexpr float kSmallestFittingHeight = 10.0f;
}

ClickablePresetLabel::ClickablePresetLabel() = default;

ClickablePresetLabel::~ClickablePresetLabel() = default;

void ClickablePresetLabel::mouseDown (const juce::MouseEvent&)
{
    if (onClick)
        onClick();
}

void ClickablePresetLabel::paint (juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();

    const int plateWidth = std::max (w - 2, 0);
    const int plateHeight = std::max (h - 2, 0);
    const juce::Rectangle<float> plate (1.0f, 1.0f, static_cast<float> (plateWidth), static_cast<float> (plateHeight));
    const juce::Rectangle<float> innerLine (1.5f, 1.5f, static_cast<float> (std::max (plateWidth - 1, 0)),
                                            static_cast<float> (std::max (plateHeight - 1, 0)));

    g.setColour (juce::Colour (kPlateColour));
    g.fillRoundedRectangle (plate, kCornerRadius);

    // The lighter outer line overlaps the dark inner one by half a pixel,
    // which gives the plate its bevelled edge.
    g.setColour (juce::Colour (kInnerLineColour));
    g.drawRoundedRectangle (innerLine, kCornerRadius, kLineThickness);
    g.setColour (juce::Colour (kOuterLineColour));
    g.drawRoundedRectangle (plate, kCornerRadius, kLineThickness);

    const juce::String marker ("* ");
    const auto displayText = dirty ? marker + text : text;

    auto fitted = font;
    const auto maxWidth = static_cast<float> (w - 2 * kTextInset);

    while (fitted.getHeight() > kSmallestFittingHeight
           && compat::stringBounds (fitted, displayText).getWidth() > maxWidth)
        fitted = fitted.withHeight (fitted.getHeight() - kFittingStep);

    const juce::Rectangle<int> textArea (kTextInset, 0, std::max (w - 2 * kTextInset, 0), std::max (h, 0));

    if (dirty && compat::stringWidth (fitted, displayText) > maxWidth)
    {
        // Still too wide at the smallest height: one line, squeezed and then
        // cut like the unmarked name, so the marker always shows.
        juce::GlyphArrangement glyphs;
        glyphs.addFittedText (fitted, displayText, static_cast<float> (textArea.getX()),
                              static_cast<float> (textArea.getY()), static_cast<float> (textArea.getWidth()),
                              static_cast<float> (textArea.getHeight()), juce::Justification::centred, 1, 0.0f);

        for (int i = 0; i < glyphs.getNumGlyphs(); ++i)
        {
            g.setColour (juce::Colour (i < marker.length() ? kMarkerColour : kNameColour));
            glyphs.getGlyph (i).draw (g);
        }
    }
    else if (dirty)
    {
        // Two colours in one centred text: an attributed layout.
        juce::AttributedString markedName;
        markedName.setJustification (juce::Justification::centred);
        markedName.setWordWrap (juce::AttributedString::WordWrap::byWord);
        markedName.setLineSpacing (0.0f);
        markedName.append (marker, fitted, juce::Colour (kMarkerColour));
        markedName.append (text, fitted, juce::Colour (kNameColour));

        juce::TextLayout layout;
        layout.createLayout (markedName, maxWidth);
        layout.draw (g, textArea.toFloat());
    }
    else
    {
        g.setColour (juce::Colour (kNameColour));
        g.setFont (fitted);
        g.drawFittedText (text, textArea, juce::Justification::centred, 1, 0.0f);
    }
}

void ClickablePresetLabel::setText (const juce::String& newText)
{
    text = newText;
    repaint();
}

void ClickablePresetLabel::setFont (const juce::Font& newFont)
{
    font = newFont;
    repaint();
}

void ClickablePresetLabel::setDirty (bool shouldShowMarker)
{
    dirty = shouldShowMarker;
    repaint();
}
