#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// Keeps the keys in the front-most overlay of a window, as the overlay's
// cover keeps the mouse there. While an overlay that it watches is shown:
// - nothing under the front-most one (the window's other children and their
//   parts, an overlay further down) can take the keyboard focus, whatever
//   asks for it: Tab, the framework handing the focus back when the window
//   is activated again, a component that hides;
// - the focus moves into it when it comes up or to the front, and leaves
//   anything under it;
// - Tab and Shift-Tab cycle through its own parts (itself first when it takes
//   the keys itself) and never leave it.
// When the last one goes, the focus goes back to what held it before the
// first came up, when that can still take it. The keys that the overlay does
// not use still go on to the window's parents (a host's shortcuts).
class OverlayFocusTrap final : private juce::ComponentListener, private juce::KeyListener
{
public:
    // The window whose children the overlays are.
    explicit OverlayFocusTrap (juce::Component& window);
    ~OverlayFocusTrap() override;

    // Treats a child of the window as an overlay from now until it is deleted.
    void watch (juce::Component& overlay);

    // The shown overlay in front of the others; null when none is shown.
    juce::Component* frontOverlay() const;

private:
    using Pointer = juce::Component::SafePointer<juce::Component>;

    void componentVisibilityChanged (juce::Component& component) override;
    void componentChildrenChanged (juce::Component& component) override;
    void componentEnablementChanged (juce::Component& component) override;
    void componentBeingDeleted (juce::Component& component) override;

    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;

    bool isWatched (const juce::Component* component) const;
    bool isInsideAnOverlay (const juce::Component* component) const;
    bool windowHasTheKeys() const;

    void update();
    void apply();
    void closeOffEverythingBut (juce::Component& front);
    void reopen();
    void giveTheFocusBack();
    void cycle (juce::Component& front, bool forwards);

    juce::Component& window;
    std::vector<Pointer> overlays;

    // What cannot take the focus now that it otherwise could; what is
    // disabled under the front overlay (enabled, it could take the focus).
    std::vector<Pointer> closedOff;
    std::vector<Pointer> disabledUnder;

    // Whether an overlay was shown at the last update, and what held the
    // focus before the first came up.
    bool anOverlayWasShown = false;
    Pointer focusBefore;
    bool updating = false;
    bool updateAgain = false;

    JUCE_DECLARE_NON_COPYABLE (OverlayFocusTrap)
};
