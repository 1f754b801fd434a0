/*
 * Each show call builds a new dialog and swaps it into its slot; the old one is silenced first,
 * then hidden, taken out of the window and parked until a posted message destroys it. Parking
 * defers destruction past an answer callback that may still be running inside the old dialog. Only
 * the first retirement of a batch posts that message, and a weak reference makes it do nothing if
 * the host is already gone; the destructor frees whatever is still parked.
 */
#include "DialogHost.h"

#include <utility>

DialogHost::DialogHost (juce::Component& windowToCover, std::unique_ptr<PluginDialog>& pluginDialogSlot,
                        std::unique_ptr<NamePromptDialog>& namePromptSlot, juce::LookAndFeel& dialogLook,
                        OverlayFocusTrap& trap)
    : window (windowToCover),
      pluginDialog (pluginDialogSlot),
      namePromptDialog (namePromptSlot),
      look (dialogLook),
      focusTrap (trap)
{
}

DialogHost::~DialogHost()
{
    releaseRetiredDialogs();
}

void DialogHost::showPluginDialog (const juce::String& title, const juce::String& message,
                                   const juce::String& confirmText, const juce::String& cancelText,
                                   std::function<void (bool)> onResult)
{
    replace (pluginDialog, std::make_unique<PluginDialog> (title, message, confirmText, cancelText),
             std::move (onResult));
}

void DialogHost::showNamePrompt (const juce::String& title, const juce::String& message,
                                 const juce::String& initialText, std::function<void (const juce::String&)> onResult)
{
    replace (namePromptDialog, std::make_unique<NamePromptDialog> (title, message, initialText), std::move (onResult));
}

template <typename Dialog, typename Answer>
void DialogHost::replace (std::unique_ptr<Dialog>& slot, std::unique_ptr<Dialog> dialog, Answer onResult)
{
    if (slot != nullptr)
        slot->onResult = nullptr;

    retire (std::exchange (slot, std::move (dialog)));
    slot->setLookAndFeel (&look);
    slot->onResult = std::move (onResult);
    show (*slot);
}

void DialogHost::show (juce::Component& dialog)
{
    window.addChildComponent (dialog);
    focusTrap.watch (dialog);
    dialog.setBounds (0, 0, window.getWidth(), window.getHeight());
    // Called directly because setBounds triggers resized only when the size changes, and a dialog
    // may already have the window's size.
    dialog.resized();
    dialog.setVisible (true);
    // Brought in front of the window's other children and given the keyboard focus.
    dialog.toFront (true);
}

void DialogHost::retire (std::unique_ptr<juce::Component> dialog)
{
    // The dialog may be the one whose answer is running right now: taken out
    // of sight and out of the window at once, it is destroyed only after
    // that answer has returned.
    if (dialog == nullptr)
        return;

    dialog->setVisible (false);
    window.removeChildComponent (dialog.get());
    retiredDialogs.push_back (std::move (dialog));

    if (retiredDialogs.size() == 1)
        juce::MessageManager::callAsync (
            [host = juce::WeakReference<DialogHost> (this)]
            {
                if (auto* h = host.get())
                    h->releaseRetiredDialogs();
            });
}

void DialogHost::releaseRetiredDialogs()
{
    for (auto& dialog : retiredDialogs)
        dialog->setLookAndFeel (nullptr);

    retiredDialogs.clear();
}
