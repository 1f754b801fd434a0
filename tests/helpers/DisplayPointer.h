#pragma once

#include <juce_graphics/juce_graphics.h>

namespace testing_helpers
{
    // Moves the display's own pointer to a point on the screen, as a player's
    // mouse would. The framework's pop-up menus follow that pointer on a timer
    // besides the events they receive, so events sent through a menu's peer
    // must go where the pointer is. The pointer is shared by every program on
    // the display: tests that move it run alone (suites named ...WithFocus).
    void moveDisplayPointer (juce::Point<int> screenPosition);
}
