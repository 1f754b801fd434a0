#pragma once

#include "MessagePump.h"

#include <juce_events/juce_events.h>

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
}
