#pragma once

#include "OverlayCard.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The editor's in-window notice or yes/no question: it dims the whole editor
// and shows a card with a title, a message and one or two buttons. It never
// waits: the answer comes later through onResult (true for the confirm
// button, false for the cancel button). A dialog with an empty cancel text
// has the confirm button alone. A press outside the card hides the dialog
// without an answer.
//
// The owner may destroy the dialog from inside onResult (showing the next
// dialog in its place, for example): the dialog calls a copy of the callback
// and touches nothing of itself afterwards unless it still exists.
class PluginDialog final : public juce::Component
{
public:
    PluginDialog (const juce::String& title, const juce::String& message, const juce::String& confirmText,
                  const juce::String& cancelText);
    ~PluginDialog() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    // The card and the areas of the title and the message for a dialog of
    // the given size.
    static OverlayCard::DialogAreas areasFor (int width, int height);

    const juce::String& getTitleText() const noexcept { return title; }
    const juce::String& getMessageText() const noexcept { return message; }

    std::function<void (bool)> onResult;

private:
    void answer (bool confirmed);

    juce::String title;
    juce::String message;
    juce::TextButton confirmButton;
    juce::TextButton cancelButton;
};
