#pragma once

#include "OverlayCard.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The editor's in-window question for a preset name: the message dialog's
// look on a larger card, with a one-line name field and "Save" and "Cancel".
// It never waits: onResult receives the name with the blanks at both ends
// trimmed off, or an empty string when the player cancels in any way ("Cancel",
// Escape, a press outside the card, a blank name). The answer is given at
// most once, after the prompt has hidden itself; the callback is taken out
// of the prompt first, so the owner may destroy the prompt from inside it.
class NamePromptDialog final : public juce::Component
{
public:
    NamePromptDialog (const juce::String& title, const juce::String& message, const juce::String& initialText);
    ~NamePromptDialog() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void visibilityChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    // Answers with the field's trimmed text (a blank one is a cancel).
    void accept();

    // Hides the prompt and answers once: with name when accepted, with an
    // empty string otherwise. Does nothing when the prompt is already hidden.
    void dismiss (bool accepted, const juce::String& name);

    // The card and the areas of the title and the message for a prompt of
    // the given size.
    static OverlayCard::DialogAreas areasFor (int width, int height);

    const juce::String& getTitleText() const noexcept { return title; }
    const juce::String& getMessageText() const noexcept { return message; }

    std::function<void (const juce::String&)> onResult;

private:
    juce::String title;
    juce::String message;
    juce::TextEditor nameEditor;
    juce::TextButton saveButton;
    juce::TextButton cancelButton;
};
