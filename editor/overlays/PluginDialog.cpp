#include "PluginDialog.h"

namespace
{
    constexpr int kMaxCardWidth = 360;
    constexpr int kMaxCardHeight = 190;
    constexpr int kSpaceBelowMessage = 96;
    constexpr int kMessageLines = 4;

    constexpr int kButtonWidth = 86;
    constexpr int kButtonHeight = 28;
    constexpr int kButtonsAboveCardBottom = 40;
    constexpr int kButtonGap = 12;
}

PluginDialog::PluginDialog (const juce::String& titleText, const juce::String& messageText,
                            const juce::String& confirmText, const juce::String& cancelText)
{
    setSize (300, 140);

    title = titleText;
    message = messageText;

    confirmButton.setButtonText (confirmText);
    cancelButton.setButtonText (cancelText);

    addAndMakeVisible (confirmButton);
    addAndMakeVisible (cancelButton);

    confirmButton.onClick = [this] { answer (true); };
    cancelButton.onClick = [this] { answer (false); };

    // A question takes the keys on its cancelling answer, so that a stray
    // Return never deletes or overwrites a preset; Tab reaches the other.
    if (cancelText.isNotEmpty())
    {
        cancelButton.setExplicitFocusOrder (1);
        confirmButton.setExplicitFocusOrder (2);
    }
}

PluginDialog::~PluginDialog() = default;

OverlayCard::DialogAreas PluginDialog::areasFor (int width, int height)
{
    return OverlayCard::dialogAreas (OverlayCard::centred (width, height, kMaxCardWidth, kMaxCardHeight),
                                     kSpaceBelowMessage);
}

void PluginDialog::answer (bool confirmed)
{
    // Return on a focused button clicks it through a posted message, which
    // can arrive after the dialog has been answered and hidden.
    if (! isVisible())
        return;

    // The callback may show the next dialog in this one's place, and its
    // owner may destroy this one meanwhile: it runs on a copy, and nothing of
    // the dialog is touched afterwards unless the dialog is still there.
    const SafePointer<PluginDialog> self (this);

    if (auto callback = onResult)
        callback (confirmed);

    if (self != nullptr)
        setVisible (false);
}

void PluginDialog::mouseDown (const juce::MouseEvent& event)
{
    if (! areasFor (getWidth(), getHeight()).card.contains (event.getPosition()))
        setVisible (false);
}

void PluginDialog::paint (juce::Graphics& g)
{
    OverlayCard::paintDialog (g, areasFor (getWidth(), getHeight()), title, message, kMessageLines);
}

void PluginDialog::resized()
{
    const auto card = areasFor (getWidth(), getHeight()).card;
    const auto mid = card.getX() + card.getWidth() / 2;
    const auto top = card.getBottom() - kButtonsAboveCardBottom;

    if (cancelButton.getButtonText().isEmpty())
    {
        confirmButton.setBounds (mid - kButtonWidth / 2, top, kButtonWidth, kButtonHeight);
        cancelButton.setVisible (false);
    }
    else
    {
        confirmButton.setBounds (mid - kButtonGap / 2 - kButtonWidth, top, kButtonWidth, kButtonHeight);
        cancelButton.setBounds (mid + kButtonGap / 2, top, kButtonWidth, kButtonHeight);
    }
}
