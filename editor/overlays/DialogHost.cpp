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
    auto dialog = std::make_unique<PluginDialog> (title, message, confirmText, cancelText);

    if (pluginDialog != nullptr)
        pluginDialog->onResult = nullptr;

    retire (std::exchange (pluginDialog, std::move (dialog)));
    pluginDialog->setLookAndFeel (&look);
    pluginDialog->onResult = std::move (onResult);
    show (*pluginDialog);
}

void DialogHost::showNamePrompt (const juce::String& title, const juce::String& message,
                                 const juce::String& initialText, std::function<void (const juce::String&)> onResult)
{
    auto prompt = std::make_unique<NamePromptDialog> (title, message, initialText);

    if (namePromptDialog != nullptr)
        namePromptDialog->onResult = nullptr;

    retire (std::exchange (namePromptDialog, std::move (prompt)));
    namePromptDialog->setLookAndFeel (&look);
    namePromptDialog->onResult = std::move (onResult);
    show (*namePromptDialog);
}

void DialogHost::show (juce::Component& dialog)
{
    window.addChildComponent (dialog);
    focusTrap.watch (dialog);
    dialog.setBounds (0, 0, window.getWidth(), window.getHeight());
    dialog.resized();
    dialog.setVisible (true);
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
