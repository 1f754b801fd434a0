// Test entry point: a JUCE GUI initialiser for the whole run, a private HOME so
// that no test touches the user's folders, and JUCE assertions as failures.

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdlib>
#include <string>

namespace
{
    // Turns every logged JUCE assertion into a failure of the running test.
    class FailingLogger final : public juce::Logger
    {
        void logMessage (const juce::String& message) override
        {
            if (message.contains ("JUCE Assertion failure"))
                ADD_FAILURE() << message;
        }
    };

    // Xvfb runs without a window manager, so some of JUCE's requests get
    // protocol errors; Xlib's default handler would end the process.
    int ignoreXErrors (Display*, XErrorEvent*)
    {
        return 0;
    }

    void usePrivateHome()
    {
        std::string pattern = "/tmp/tarnhowl-tests-XXXXXX";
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
    XSetErrorHandler (ignoreXErrors);

    ::testing::InitGoogleTest (&argc, argv);

    juce::ScopedJuceInitialiser_GUI juce;
    FailingLogger logger;
    juce::Logger::setCurrentLogger (&logger);

    const int result = RUN_ALL_TESTS();

    juce::Logger::setCurrentLogger (nullptr);
    juce::File (juce::String (std::getenv ("HOME"))).deleteRecursively();
    return result;
}
