/*
 * Counts, per parameter index, the value changes and gesture begins and ends that a processor
 * reports to its listeners, plus the changes flagged as program changes. It listens from
 * construction until destruction. The counters are atomics, so callbacks on any thread can bump
 * them while the test reads. IDs are mapped to indices only when a count is read.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <array>
#include <atomic>

namespace testing_helpers
{
    // Counts what a host hears of each parameter (value changes and change
    // gestures) and of the program, whichever thread they come from.
    class HostNotifications final : public juce::AudioProcessorListener
    {
    public:
        explicit HostNotifications (juce::AudioProcessor& processorToWatch) : processor (processorToWatch)
        {
            // The listener is removed in the destructor through this same reference, so the
            // processor must outlive the counter.
            processor.addListener (this);
        }

        ~HostNotifications() override { processor.removeListener (this); }

        int changes (const juce::String& id) const { return count (changeCounts, id); }

        int gestureBegins (const juce::String& id) const { return count (gestureBeginCounts, id); }

        int gestureEnds (const juce::String& id) const { return count (gestureEndCounts, id); }

        // Reports that the current program changed (updateHostDisplay).
        int programChanges() const { return programChangeCount.load(); }

    private:
        // Enough for any processor of ours.
        using Counts = std::array<std::atomic<int>, 32>;

        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override
        {
            bump (changeCounts, index);
        }

        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
        {
            bump (gestureBeginCounts, index);
        }

        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
        {
            bump (gestureEndCounts, index);
        }

        // Other kinds of change the processor reports are not counted.
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
        {
            if (details.programChanged)
                ++programChangeCount;
        }

        static void bump (Counts& counts, int index)
        {
            // Indices outside the 32 slots, negative ones included, are dropped without a count.
            if (index >= 0 && static_cast<size_t> (index) < counts.size())
                ++counts[static_cast<size_t> (index)];
        }

        int count (const Counts& counts, const juce::String& id) const
        {
            const auto& parameters = processor.getParameters();

            // Finds the ID's index by walking the processor's parameter list; parameters without
            // an ID are skipped.
            for (int i = 0; i < parameters.size(); ++i)
                if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameters[i]))
                    if (withId->paramID == id)
                        return counts[static_cast<size_t> (i)].load();

            // An unknown ID fails the test and returns -1, a value no real count can take.
            ADD_FAILURE() << "no parameter " << id;
            return -1;
        }

        juce::AudioProcessor& processor;
        Counts changeCounts {};
        Counts gestureBeginCounts {};
        Counts gestureEndCounts {};
        std::atomic<int> programChangeCount { 0 };
    };
}
