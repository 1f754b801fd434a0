// Entry point of the host tests: a private HOME before JUCE starts (the
// hosted plug-ins write their presets file there), a JUCE GUI initialiser for
// the whole run, and JUCE assertions as test failures.

#include "HostTestSupport.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{
    // Turns every other logged JUCE assertion into a failure of the running test.
    class FailingLogger final : public juce::Logger
    {
        void logMessage (const juce::String& message) override
        {
            if (message.contains ("JUCE Assertion failure") && ! message.contains (tarnhowl::test::kToleratedAssertion))
                ADD_FAILURE() << message;
        }
    };

    void usePrivateHome()
    {
        std::string pattern = "/tmp/tarnhowl-host-tests-XXXXXX";

        if (const char* home = mkdtemp (pattern.data()))
        {
            setenv ("HOME", home, 1);
            setenv ("XDG_CONFIG_HOME", (std::string (home) + "/.config").c_str(), 1);
        }
    }
}

int main (int argc, char** argv)
{
    usePrivateHome();
    ::testing::InitGoogleTest (&argc, argv);

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        FailingLogger logger;
        juce::Logger::setCurrentLogger (&logger);

        result = RUN_ALL_TESTS();

        juce::Logger::setCurrentLogger (nullptr);
    }

    juce::File (juce::String (std::getenv ("HOME"))).deleteRecursively();
    return result;
}
