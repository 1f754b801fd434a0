#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace testing_helpers
{
    // Has the framework handle every event that the display has sent to this
    // program's windows so far (after the pointer moved, a window came up or
    // went, the focus changed), so that none arrives late, in the middle of
    // what the test does next.
    void deliverWindowEvents();

    // Puts a component on the desktop as a top-level window of its own, so
    // that it has a real peer: mouse events sent through the peer are
    // hit-tested like a player's, and keyboard focus can arrive (both need a
    // display: the suite runs under xvfb-run). Takes it off again when done.
    class DesktopWindow
    {
    public:
        explicit DesktopWindow (juce::Component& componentToShow, juce::Point<int> topLeft = { 40, 40 });
        ~DesktopWindow();

        juce::ComponentPeer& peer() const;

        // Runs the message loop until the window has the keyboard focus and
        // the framework has handled its focus-in event (or the time is up);
        // returns whether it has. Tests that type keys need the display's
        // focus for themselves: name their suite ...WithFocus, and CTest runs
        // them alone.
        bool waitForFocus (int milliseconds = 2000) const;

    private:
        juce::Component& component;

        JUCE_DECLARE_NON_COPYABLE (DesktopWindow)
    };
}
