#pragma once

// JUCE assertions as test failures: Debug builds log every jassert, and this
// logger fails the running test on each one.

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

namespace testing_helpers
{
    inline bool isAssertion (const juce::String& text, const char* tolerated = nullptr)
    {
        return text.contains ("JUCE Assertion failure") && (tolerated == nullptr || ! text.contains (tolerated));
    }

    // Fails the running test on every logged assertion except the one that
    // the caller tolerates.
    class FailingLogger final : public juce::Logger
    {
    public:
        explicit FailingLogger (const char* toleratedAssertion = nullptr) : tolerated (toleratedAssertion) {}

    private:
        void logMessage (const juce::String& message) override
        {
            if (isAssertion (message, tolerated))
                ADD_FAILURE() << message;
        }

        const char* tolerated;
    };
}
