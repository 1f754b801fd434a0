#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace testing_helpers
{
    // Mouse input sent through the peer of the window that holds a component,
    // so that the framework's own hit-testing decides which child receives it,
    // exactly as for a player's mouse. Positions are in the coordinates of the
    // component given; the component must be on the desktop (DesktopWindow).
    // Each press happens well after the previous one, so two calls never make
    // a double click unless doubleClick is used.
    namespace mouse
    {
        enum class Button
        {
            left,
            right,
            middle
        };

        void move (juce::Component& target, juce::Point<int> position);
        void press (juce::Component& target, juce::Point<int> position, Button button = Button::left,
                    juce::ModifierKeys keys = {});
        void release (juce::Component& target, juce::Point<int> position, juce::ModifierKeys keys = {});
        void click (juce::Component& target, juce::Point<int> position, Button button = Button::left,
                    juce::ModifierKeys keys = {});
        void doubleClick (juce::Component& target, juce::Point<int> position);

        // Presses at from, moves in steps to to, and releases there.
        void drag (juce::Component& target, juce::Point<int> from, juce::Point<int> to, int steps = 10);

        // deltaY > 0 turns the wheel up (away from the player). A notched
        // wheel's turn unless smooth (a trackpad's or a free-running wheel's).
        void wheel (juce::Component& target, juce::Point<int> position, float deltaY, float deltaX = 0.0f,
                    bool smooth = false);

        // The centre of a child, in the coordinates of the given component.
        juce::Point<int> centreOf (juce::Component& target, juce::Component& child);
    }
}
