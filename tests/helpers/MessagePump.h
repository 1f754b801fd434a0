#pragma once

#include <juce_events/juce_events.h>

namespace testing_helpers
{
    // Runs the message loop for a while, so that posted messages and
    // asynchronous updates are delivered before the test looks at them.
    inline void pumpMessages (int milliseconds = 50)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }
}
