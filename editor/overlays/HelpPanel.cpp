/*
 * Builds the help card: a fixed table of headed sections becomes one attributed string in a
 * content view that the viewport scrolls vertically. The card's rectangle is recomputed from the
 * panel's size in paint, resized and mouseDown. Each resize moves the viewport and rebuilds the
 * text for the new width, which is also what first gives the content view a size. Closing goes
 * only through onClose.
 */
#include "HelpPanel.h"

#include "OverlayCard.h"
#include "editor/HelpText.h"
#include "editor/JuceCompat.h"
#include "editor/Palette.h"

#include <cmath>
#include <vector>

namespace
{
    constexpr int kMaxCardWidth = 460;
    constexpr int kMaxCardHeight = 540;

    // Worked out afresh from the panel's size wherever it is needed.
    juce::Rectangle<int> cardOf (const juce::Component& panel)
    {
        return OverlayCard::centred (panel.getWidth(), panel.getHeight(), kMaxCardWidth, kMaxCardHeight);
    }

    const juce::Colour kThumbColour { Palette::kScrollThumb };
    const juce::Colour kTextBackground { Palette::kDeep };
    const juce::Colour kHeadingColour { Palette::kTextLight };
    const juce::Colour kParagraphColour { Palette::kText };

    // Room above the text and below it inside the scrolled view.
    constexpr int kTextTop = 8;
    constexpr int kRoomBelowText = 12;

    struct HelpSection
    {
        const char* heading;
        std::vector<const char*> paragraphs;
    };

    // Sections appear in this order, each heading followed by its paragraphs in order.
    const HelpSection kHelpSections[] = {
        { "CONTROLS", { HelpText::drive, HelpText::tone, HelpText::level } },
        { "SELECTORS", { HelpText::diodeMode, HelpText::oversampling, HelpText::bypassMode } },
        { "FOOTSWITCH", { HelpText::footswitch } },
        { "PRESET SYSTEM",
          { HelpText::presetSteps, HelpText::presetName, HelpText::save, HelpText::deletePreset,
            "In the browser: left column = categories (Vintage / Modern / Open) and User. Right column = preset "
            "list. Click a name to load.",
            "An asterisk (*) before the preset name means there are unsaved changes." } },
        { "TIPS",
          { "Double-click any knob to reset it to its default value.",
            "Hover over any control to see a description (when tooltips are enabled).",
            "Higher oversampling reduces aliasing on heavy distortion settings, but costs CPU." } },
        { "SIZE", { HelpText::windowSize } },
    };

    juce::Font spacerFont()
    {
        return compat::plainFont (7.0f);
    }

    // A heading stands between two short spacer lines.
    void appendHeading (juce::AttributedString& text, const juce::String& title)
    {
        // The spacers use a 7-point font, so the gap around a heading is narrower than a full
        // 12.5-point blank line.
        text.append ("\n", spacerFont(), kParagraphColour);
        text.append (title + "\n", compat::boldUnderlinedFont (13.0f), kHeadingColour);
        text.append ("\n", spacerFont(), kParagraphColour);
    }

    // Every paragraph, the last included, is followed by an empty line.
    void appendParagraph (juce::AttributedString& text, const juce::String& paragraph)
    {
        text.append (paragraph + "\n\n", compat::plainFont (12.5f), kParagraphColour);
    }
}

void HelpPanel::ContentView::build (int width)
{
    juce::AttributedString text;

    for (const auto& section : kHelpSections)
    {
        appendHeading (text, section.heading);

        for (const auto* paragraph : section.paragraphs)
            appendParagraph (text, paragraph);
    }

    layout.createLayout (text, static_cast<float> (width));
    // E.g. a layout 812.3 tall rounds up to 813, and the view becomes 813 + 8 + 12 = 833 tall, so
    // rounding never shortens the room for the last line.
    setSize (width, static_cast<int> (std::ceil (layout.getHeight())) + kTextTop + kRoomBelowText);
}

void HelpPanel::ContentView::paint (juce::Graphics& g)
{
    g.fillAll (kTextBackground);
    layout.draw (g, juce::Rectangle<int> (0, kTextTop, getWidth(), getHeight()).toFloat());
}

HelpPanel::HelpPanel()
{
    OverlayCard::setUpPanelTitle (*this, titleLabel, "TARNHOWL II - HELP");

    // Vertical bar only; the text is laid out to the viewport's width, so nothing needs sideways
    // scrolling.
    viewport.setScrollBarsShown (true, false);
    // With false the viewport does not delete the view, which the panel owns as a member.
    viewport.setViewedComponent (&contentView, false);
    viewport.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, kThumbColour);
    addAndMakeVisible (viewport);

    OverlayCard::setUpPanelCloseButton (*this, closeButton, onClose);
}

void HelpPanel::mouseDown (const juce::MouseEvent& event)
{
    OverlayCard::closeOnPressOutside (cardOf (*this), event.getPosition(), onClose);
}

void HelpPanel::paint (juce::Graphics& g)
{
    OverlayCard::paintPanel (g, cardOf (*this));
}

void HelpPanel::resized()
{
    const auto card = cardOf (*this);

    OverlayCard::layOutPanelHeader (card, titleLabel, closeButton);
    // Inset 10 at the sides and 48 from the top, leaving 12 below; a 460 by 540 card gives a 440
    // by 480 viewport.
    viewport.setBounds (card.getX() + 10, card.getY() + 48, card.getWidth() - 20, card.getHeight() - 60);

    // The text leaves room for the scroll bar, shown or not.
    contentView.build (viewport.getWidth() - viewport.getScrollBarThickness());
}
