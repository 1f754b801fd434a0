#pragma once

#include "NamePromptDialog.h"
#include "OverlayFocusTrap.h"
#include "PluginDialog.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

// Shows a window's two in-window dialogs, the message dialog and the name
// prompt, each in a slot of its own that the window owns: a dialog shown
// replaces the one in its slot, whose question then goes unanswered. What is
// put in a slot covers the whole window, in front, in the window's look, and
// the focus trap keeps the keys in it. Message thread only.
class DialogHost
{
public:
    DialogHost (juce::Component& window, std::unique_ptr<PluginDialog>& pluginDialog,
                std::unique_ptr<NamePromptDialog>& namePromptDialog, juce::LookAndFeel& look,
                OverlayFocusTrap& focusTrap);
    ~DialogHost();

    void showPluginDialog (const juce::String& title, const juce::String& message, const juce::String& confirmText,
                           const juce::String& cancelText, std::function<void (bool)> onResult);
    void showNamePrompt (const juce::String& title, const juce::String& message, const juce::String& initialText,
                         std::function<void (const juce::String&)> onResult);

    // Destroys the replaced dialogs now (the window calls it as it closes).
    void releaseRetiredDialogs();

private:
    // Puts a new dialog in its slot in place of the one there, silenced and
    // retired, and shows it.
    template <typename Dialog, typename Answer>
    void replace (std::unique_ptr<Dialog>& slot, std::unique_ptr<Dialog> dialog, Answer onResult);

    void show (juce::Component& dialog);
    void retire (std::unique_ptr<juce::Component> dialog);

    juce::Component& window;
    std::unique_ptr<PluginDialog>& pluginDialog;
    std::unique_ptr<NamePromptDialog>& namePromptDialog;
    juce::LookAndFeel& look;
    OverlayFocusTrap& focusTrap;

    // Dialogs replaced while one of them may still be answering (an answer
    // that asks the next question): hidden, silenced and out of the window,
    // they are destroyed once the message being handled has returned.
    std::vector<std::unique_ptr<juce::Component>> retiredDialogs;

    JUCE_DECLARE_WEAK_REFERENCEABLE (DialogHost)
    JUCE_DECLARE_NON_COPYABLE (DialogHost)
};
