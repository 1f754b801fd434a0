/*
 * Mirrors the preset manager in the window and keeps the window's dirty mirror up to date. update
 * writes the name plate, its modified marker and Delete's enabled state. follow compares these
 * first and calls update only when one differs. refresh also refills an open browser. The mirror
 * is stored from the manager before the label reads it.
 */
#include "PresetDisplay.h"

PresetDisplay::PresetDisplay (const PresetManager& presetsToShow, ClickablePresetLabel& nameLabel,
                              juce::Button& deletePresetButton, PresetBrowserPanel& presetBrowser,
                              std::atomic<bool>& dirtyMirror)
    : presets (presetsToShow),
      label (nameLabel),
      deleteButton (deletePresetButton),
      browser (presetBrowser),
      presetDirty (dirtyMirror)
{
}

juce::String PresetDisplay::nameOf (const PresetManager& manager, int index)
{
    // The index is checked before the cast, so -1, or 5 in a list of five, gives the placeholder
    // instead of reading past the list.
    if (index < 0 || static_cast<size_t> (index) >= manager.presets.size())
        return "--";

    return manager.presets[static_cast<size_t> (index)].name;
}

void PresetDisplay::update()
{
    const int current = presets.currentPreset;

    presetDirty = presets.isPresetDirty();
    label.setText (nameOf (presets, current));
    label.setDirty (presetDirty.load());
    // Factory presets come first in the list. With three of them, only indices 3 and up enable
    // Delete, and -1 leaves it disabled.
    deleteButton.setEnabled (current >= presets.numFactoryPresets);
}

void PresetDisplay::follow()
{
    const int current = presets.currentPreset;
    presetDirty = presets.isPresetDirty();

    // Comparing first means repeated calls with nothing changed cause no repaint.
    if (label.getText() != nameOf (presets, current) || label.isDirty() != presetDirty.load()
        || deleteButton.isEnabled() != (current >= presets.numFactoryPresets))
        update();

    markCurrentPresetInBrowser();
}

void PresetDisplay::refresh()
{
    update();

    // A hidden browser is left as it is, because opening it fills it from the list anyway.
    if (browser.isVisible())
        openBrowser();
}

void PresetDisplay::openBrowser()
{
    browser.fill (presets.presets, presets.numFactoryPresets, presets.currentPreset);

    if (auto* parent = browser.getParentComponent())
        browser.setBounds (0, 0, parent->getWidth(), parent->getHeight());

    browser.setVisible (true);
    browser.toFront (true);

    // Only a component on the screen can take the focus (an editor drawn
    // into a picture is not).
    if (browser.isShowing())
        browser.grabKeyboardFocus();
}

void PresetDisplay::closeBrowser()
{
    browser.setVisible (false);
}

void PresetDisplay::markCurrentPresetInBrowser()
{
    if (browser.isVisible())
        browser.markCurrent (presets.currentPreset);
}
