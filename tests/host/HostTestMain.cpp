// Entry point of the host tests: a private HOME before JUCE starts (the
// hosted plug-ins write their presets file there), a JUCE GUI initialiser for
// the whole run, and JUCE assertions as test failures.

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{
    // JUCE 7.0.5's VST3 wrapper on Linux runs the plug-in's message loop on a
    // thread of its own, so its latency report reaches our host context off
    // our message thread; JUCE's host copes with that, but asserts.
    const juce::String kToleratedAssertion { "juce_VST3PluginFormat.cpp:3635" };

    // Turns every other logged JUCE assertion into a failure of the running test.
    class FailingLogger final : public juce::Logger
    {
        void logMessage (const juce::String& message) override
        {
            if (message.contains ("JUCE Assertion failure") && ! message.contains (kToleratedAssertion))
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
