#pragma once

#include "ClickablePresetLabel.h"
#include "PresetBrowserPanel.h"
#include "engine/PresetManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

// Shows the preset manager's state in the window: the current preset's name
// and its modified marker on the name plate, "Delete" enabled exactly while a
// user preset is current, and the browser filled from the list with the
// current preset marked. Keeps the window's mirror of the marker. Message
// thread only.
class PresetDisplay
{
public:
    PresetDisplay (const PresetManager& presets, ClickablePresetLabel& label, juce::Button& deleteButton,
                   PresetBrowserPanel& browser, std::atomic<bool>& presetDirty);

    // What the questions and the plate call a preset: its name, or "--"
    // outside the list.
    static juce::String nameOf (const PresetManager& presets, int index);

    // The plate and "Delete" as the instance knows them now.
    void update();

    // Whatever changed the instance (the host's automation or program, a
    // restored session, a knob, a load): the plate and "Delete" show what
    // plays, repainted only where something shown differs, and an open
    // browser marks the current preset.
    void follow();

    // After a preset was loaded, saved or deleted: the plate and "Delete",
    // and an open browser filled again from the new list.
    void refresh();

    // Fills the browser from the list, on the current preset's category,
    // and shows it over the whole window with the keys; while it is shown,
    // this refreshes it.
    void openBrowser();
    void closeBrowser();

    // The browser marks the preset that plays (a row pressed is marked at
    // once, until a question about it has been answered).
    void markCurrentPresetInBrowser();

    // The mirror of the marker, as last taken from the preset manager.
    bool isDirty() const { return presetDirty.load(); }

private:
    const PresetManager& presets;
    ClickablePresetLabel& label;
    juce::Button& deleteButton;
    PresetBrowserPanel& browser;
    std::atomic<bool>& presetDirty;

    JUCE_DECLARE_NON_COPYABLE (PresetDisplay)
};
