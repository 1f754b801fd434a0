/*
 * Builds the about card: a header from the shared card helpers and a read-only, wrapped, centred
 * text made from a fixed list of lines. The card's rectangle is never stored; paint, resized and
 * mouseDown each ask for it from the panel's current size, so all three agree after any resize.
 * Closing goes only through onClose, from the close button or a press outside the card.
 */
#include "AboutPanel.h"

#include "OverlayCard.h"
#include "editor/JuceCompat.h"
#include "editor/Palette.h"

namespace
{
    constexpr int kMaxCardWidth = 440;
    constexpr int kMaxCardHeight = 460;

    // Worked out afresh from the panel's size wherever it is needed.
    juce::Rectangle<int> cardOf (const juce::Component& panel)
    {
        return OverlayCard::centred (panel.getWidth(), panel.getHeight(), kMaxCardWidth, kMaxCardHeight);
    }

    const juce::Colour kTextColour { Palette::kText };

    // One line each; the empty ones separate the paragraphs. The version is
    // the build's own (the project's version in CMakeLists.txt).
    const char* const kAboutLines[] = {
        "Tarnhowl 2",
        "Version " JucePlugin_VersionString,
        "",
        "\xc2\xa9 2026 Kelvara Audio",
        "",
        "Circuit-modeled overdrive with three clipping voices (Vintage, Modern, Open) and up to 8x oversampling.",
        "",
        "Built with JUCE.",
        "Wave-digital-filter design after chowdsp_wdf by Jatin Chowdhury, BSD-3-Clause licence.",
        "",
        ("Tarnhowl 2 is free software under the GNU General Public License, version 3 or later, and comes with "
         "no warranty."),
        "",
        "For help and support, see the README that comes with the program's source.",
    };

    juce::String aboutString()
    {
        juce::StringArray lines;

        for (const auto* line : kAboutLines)
            lines.add (juce::String::fromUTF8 (line));

        // Each entry becomes one line, so an empty entry leaves a blank line: the entries A,
        // empty, B give A, a blank line, then B.
        return lines.joinIntoString ("\n");
    }
}

AboutPanel::AboutPanel()
{
    OverlayCard::setUpPanelTitle (*this, titleLabel, "ABOUT TARNHOWL II");

    // Every setting before the text goes in, so that the text takes them.
    aboutText.setMultiLine (true, true);
    aboutText.setReadOnly (true);
    aboutText.setScrollbarsShown (false);
    aboutText.setColour (juce::TextEditor::backgroundColourId, juce::Colour (Palette::kNone));
    aboutText.setColour (juce::TextEditor::textColourId, kTextColour);
    aboutText.setColour (juce::TextEditor::outlineColourId, juce::Colour (Palette::kNone));
    aboutText.setJustification (juce::Justification::centred);
    aboutText.setFont (compat::plainFont (12.0f));
    aboutText.setText (aboutString(), false);
    addAndMakeVisible (aboutText);

    OverlayCard::setUpPanelCloseButton (*this, closeButton, onClose);
}

void AboutPanel::mouseDown (const juce::MouseEvent& event)
{
    OverlayCard::closeOnPressOutside (cardOf (*this), event.getPosition(), onClose);
}

void AboutPanel::paint (juce::Graphics& g)
{
    OverlayCard::paintPanel (g, cardOf (*this));
}

void AboutPanel::resized()
{
    const auto card = cardOf (*this);

    OverlayCard::layOutPanelHeader (card, titleLabel, closeButton);
    // The text sits 16 in from each side and 48 below the card's top, leaving 42 below it; a 440
    // by 460 card gives it 408 by 370.
    aboutText.setBounds (card.getX() + 16, card.getY() + 48, card.getWidth() - 32, card.getHeight() - 90);
}
