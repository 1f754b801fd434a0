// Test entry point: a JUCE GUI initialiser for the whole run, a private HOME so
// that no test touches the user's folders, and JUCE assertions as failures.

#include "helpers/FailingLogger.h"
#include "helpers/PrivateHome.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <X11/Xlib.h>

namespace
{
    // Xvfb runs without a window manager, so some of JUCE's requests get
    // protocol errors; Xlib's default handler would end the process.
    int ignoreXErrors (Display*, XErrorEvent*)
    {
        return 0;
    }
}

int main (int argc, char** argv)
{
    const auto home = testing_helpers::usePrivateHome ("tarnhowl-tests");
    XSetErrorHandler (ignoreXErrors);

    ::testing::InitGoogleTest (&argc, argv);

    juce::ScopedJuceInitialiser_GUI juce;
    testing_helpers::FailingLogger logger;
    juce::Logger::setCurrentLogger (&logger);

    const int result = RUN_ALL_TESTS();

    juce::Logger::setCurrentLogger (nullptr);
    home.deleteRecursively();
    return result;
}
