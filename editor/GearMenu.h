#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The gear button's pop-up menu: "Size" with the window sizes (the current
// one ticked), "Help" and "About". It opens upwards against the button in the
// window's look and answers later: a size resizes the window, a panel is
// shown over the whole window. Message thread only.
class GearMenu
{
public:
    // windowSizeIndex is the window's row of EditorLayout::kWindowSizes; a
    // size picked here writes it.
    GearMenu (juce::Component& window, juce::Component& gearButton, juce::LookAndFeel& look, int& windowSizeIndex);

    // Shows the menu and returns at once. The panels are those that "Help"
    // and "About" show; either may be null.
    void show (juce::Component* helpPanel, juce::Component* aboutPanel);

    // Takes away a menu still up (the window calls it as it closes).
    void closeOpenMenus();

private:
    using Panel = juce::Component::SafePointer<juce::Component>;

    void carryOut (int item, const Panel& helpPanel, const Panel& aboutPanel);
    void resizeWindow (int sizeRow);

    juce::Component& window;
    juce::Component& gearButton;
    juce::LookAndFeel& look;
    int& windowSizeIndex;

    JUCE_DECLARE_WEAK_REFERENCEABLE (GearMenu)
    JUCE_DECLARE_NON_COPYABLE (GearMenu)
};
