#include "NamePromptDialog.h"

#include "editor/JuceCompat.h"
#include "editor/Palette.h"

#include <utility>

namespace
{
    constexpr int kMaxCardWidth = 380;
    constexpr int kMaxCardHeight = 230;
    constexpr int kSpaceBelowMessage = 152;
    constexpr int kMessageLines = 2;

    constexpr int kFieldInset = 16;
    constexpr int kFieldAboveCardBottom = 88;
    constexpr int kFieldHeight = 28;

    constexpr int kButtonWidth = 86;
    constexpr int kButtonHeight = 28;
    constexpr int kButtonsAboveCardBottom = 40;
    constexpr int kButtonGap = 12;
}

NamePromptDialog::NamePromptDialog (const juce::String& titleText, const juce::String& messageText,
                                    const juce::String& initialText)
{
    title = titleText;
    message = messageText;

    nameEditor.setSelectAllWhenFocused (true);
    nameEditor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (Palette::kField));
    nameEditor.setColour (juce::TextEditor::textColourId, juce::Colour (Palette::kTextLight));
    nameEditor.setColour (juce::TextEditor::outlineColourId, juce::Colour (Palette::kDialogOutline));
    nameEditor.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (Palette::kFocusOutline));
    nameEditor.setColour (juce::TextEditor::highlightColourId, juce::Colour (Palette::kTextSelection));
    nameEditor.setFont (compat::plainFont (13.0f));
    // After the colours and the font, so that it shows exactly like typed text.
    nameEditor.setText (initialText, false);
    addAndMakeVisible (nameEditor);

    saveButton.setButtonText ("Save");
    cancelButton.setButtonText ("Cancel");
    addAndMakeVisible (saveButton);
    addAndMakeVisible (cancelButton);

    saveButton.onClick = [this] { accept(); };
    cancelButton.onClick = [this] { dismiss (false, {}); };
    // The text editor delivers these through a message it posts to itself, so
    // they may arrive after a click has already answered: dismiss ignores them then.
    nameEditor.onReturnKey = [this] { accept(); };
    nameEditor.onEscapeKey = [this] { dismiss (false, {}); };
}

NamePromptDialog::~NamePromptDialog() = default;

OverlayCard::DialogAreas NamePromptDialog::areasFor (int width, int height)
{
    return OverlayCard::dialogAreas (OverlayCard::centred (width, height, kMaxCardWidth, kMaxCardHeight),
                                     kSpaceBelowMessage);
}

void NamePromptDialog::accept()
{
    const auto name = nameEditor.getText().trim();
    dismiss (name.isNotEmpty(), name);
}

void NamePromptDialog::dismiss (bool accepted, const juce::String& name)
{
    if (! isVisible())
        return;

    setVisible (false);

    auto callback = std::exchange (onResult, nullptr);

    if (callback == nullptr)
        return;

    // Neither the callback nor the name it gets belongs to the prompt any
    // more: the callback may destroy the prompt.
    callback (accepted ? name : juce::String());
}

void NamePromptDialog::mouseDown (const juce::MouseEvent& event)
{
    if (! areasFor (getWidth(), getHeight()).card.contains (event.getPosition()))
        dismiss (false, {});
}

void NamePromptDialog::visibilityChanged()
{
    // Keyboard focus can only go to a component that is on the screen.
    if (isShowing())
        nameEditor.grabKeyboardFocus();
}

void NamePromptDialog::paint (juce::Graphics& g)
{
    OverlayCard::paintDialog (g, areasFor (getWidth(), getHeight()), title, message, kMessageLines);
}

void NamePromptDialog::resized()
{
    const auto card = areasFor (getWidth(), getHeight()).card;
    const auto mid = card.getX() + card.getWidth() / 2;
    const auto bottom = card.getBottom();

    nameEditor.setBounds (card.getX() + kFieldInset, bottom - kFieldAboveCardBottom, card.getWidth() - 2 * kFieldInset,
                          kFieldHeight);
    saveButton.setBounds (mid - kButtonGap / 2 - kButtonWidth, bottom - kButtonsAboveCardBottom, kButtonWidth,
                          kButtonHeight);
    cancelButton.setBounds (mid + kButtonGap / 2, bottom - kButtonsAboveCardBottom, kButtonWidth, kButtonHeight);
}
