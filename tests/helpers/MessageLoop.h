#pragma once

#include "MessagePump.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <thread>

namespace testing_helpers
{
    // Runs the message loop until every message posted before this call has
    // been delivered (messages are delivered in the order they were posted),
    // or five seconds have passed; returns whether they all were.
    inline bool deliverPostedMessages()
    {
        auto delivered = std::make_shared<bool> (false);
        juce::MessageManager::callAsync ([delivered] { *delivered = true; });

        const auto end = juce::Time::getMillisecondCounter() + 5000;

        while (! *delivered && juce::Time::getMillisecondCounter() < end)
            tarnhowl::pumpMessages (1);

        return *delivered;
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
            tarnhowl::pumpMessages (1);

        host.join();
    }
}
