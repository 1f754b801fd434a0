#include "AboutPanel.h"

#include "OverlayCard.h"
#include "editor/JuceCompat.h"

namespace
{
    constexpr int kMaxCardWidth = 440;
    constexpr int kMaxCardHeight = 460;

    const juce::Colour kTitleColour { 0xffe0e0e0 };
    const juce::Colour kTextColour { 0xffc0c0c0 };

    // One line each; the empty ones separate the paragraphs.
    const char* const kAboutLines[] = {
        "Tarnhowl 2",
        "Version 1.0.0",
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

        return lines.joinIntoString ("\n");
    }
}

AboutPanel::AboutPanel()
{
    titleLabel.setText ("ABOUT TARNHOWL II", juce::dontSendNotification);
    titleLabel.setColour (juce::Label::textColourId, kTitleColour);
    titleLabel.setFont (compat::boldFont (15.0f));
    titleLabel.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (titleLabel);

    // Every setting before the text goes in, so that the text takes them.
    aboutText.setMultiLine (true, true);
    aboutText.setReadOnly (true);
    aboutText.setScrollbarsShown (false);
    aboutText.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));
    aboutText.setColour (juce::TextEditor::textColourId, kTextColour);
    aboutText.setColour (juce::TextEditor::outlineColourId, juce::Colour (0x00000000));
    aboutText.setJustification (juce::Justification::centred);
    aboutText.setFont (compat::plainFont (12.0f));
    aboutText.setText (aboutString(), false);
    addAndMakeVisible (aboutText);

    closeButton.setButtonText ("CLOSE");
    addAndMakeVisible (closeButton);
    closeButton.onClick = [this]
    {
        if (onClose != nullptr)
            onClose();
    };
}

void AboutPanel::mouseDown (const juce::MouseEvent& event)
{
    const auto card = OverlayCard::centred (getWidth(), getHeight(), kMaxCardWidth, kMaxCardHeight);

    if (! card.contains (event.getPosition()) && onClose != nullptr)
        onClose();
}

void AboutPanel::paint (juce::Graphics& g)
{
    const auto card = OverlayCard::centred (getWidth(), getHeight(), kMaxCardWidth, kMaxCardHeight);

    OverlayCard::paintBackground (g, card, OverlayCard::panelLook);
    OverlayCard::paintOutline (g, card, OverlayCard::panelLook);
}

void AboutPanel::resized()
{
    const auto card = OverlayCard::centred (getWidth(), getHeight(), kMaxCardWidth, kMaxCardHeight);

    titleLabel.setBounds (OverlayCard::panelTitleArea (card));
    closeButton.setBounds (OverlayCard::panelCloseButtonArea (card));
    aboutText.setBounds (card.getX() + 16, card.getY() + 48, card.getWidth() - 32, card.getHeight() - 90);
}
