#pragma once

#include <juce_events/juce_events.h>

namespace juce
{
    // The Linux message loop's own step (juce_linux_Messaging.cpp): delivers
    // one pending message, or returns false at once when there is none. We
    // build JUCE without modal loops, so runDispatchLoopUntil is absent.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace tarnhowl
{
    // Runs the message loop on this, the message thread, for a while, so that
    // posted messages and asynchronous updates (a latency report, a host's
    // parameter sync) are delivered before the caller goes on.
    inline void pumpMessages (int milliseconds = 50)
    {
        const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (milliseconds);

        do
        {
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);
        } while (juce::Time::getMillisecondCounter() < end);
    }
}
