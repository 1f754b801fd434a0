#pragma once

#include "MessagePump.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace testing_helpers
{
    // One turn of the message loop: delivers what is ready, or gives the
    // other threads a millisecond when nothing is.
    inline void runMessageLoopOnce()
    {
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }

    // Runs the message loop until the condition holds or the time is up (a
    // safety limit, far beyond what the wait needs); returns whether it holds.
    // For what arrives on a timer, from another thread or from the display;
    // what is merely posted is waited for by deliverPostedMessages.
    inline bool runUntil (const std::function<bool()>& condition, int milliseconds = 5000)
    {
        const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (milliseconds);

        while (! condition())
        {
            if (juce::Time::getMillisecondCounter() > end)
                return condition();

            runMessageLoopOnce();
        }

        return true;
    }

    // Runs the message loop until every message posted before this call has
    // been delivered (messages are delivered in the order they were posted),
    // or five seconds have passed; returns whether they all were.
    inline bool deliverPostedMessages()
    {
        auto delivered = std::make_shared<bool> (false);
        juce::MessageManager::callAsync ([delivered] { *delivered = true; });

        return runUntil ([delivered] { return *delivered; });
    }

    // Makes a call as a host does from a thread of its own, while this, the
    // message thread, goes on delivering messages; returns once it is done.
    inline void callFromAHostThread (const std::function<void()>& call)
    {
        std::atomic<bool> done { false };
        std::thread host (
            [&call, &done]
            {
                call();
                done = true;
            });

        while (! done)
            runMessageLoopOnce();

        host.join();
    }
}
