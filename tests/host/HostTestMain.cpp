// Entry point of the host tests: a private HOME before JUCE starts (the
// hosted plug-ins write their presets file there), a JUCE GUI initialiser for
// the whole run, and JUCE assertions, ours and the plug-in's, as test failures.

#include "HostTestSupport.h"
#include "helpers/FailingLogger.h"
#include "helpers/PrivateHome.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>

namespace
{
    // A hosted plug-in carries its own copy of JUCE, which writes its
    // assertions to stderr, out of our logger's reach. Each test's stderr goes
    // to a file; assertions found there fail the test. The text is passed on.
    class PluginAssertionWatch final : public ::testing::EmptyTestEventListener
    {
    public:
        explicit PluginAssertionWatch (juce::File logFile) : file (std::move (logFile)) {}

    private:
        void OnTestStart (const ::testing::TestInfo&) override
        {
            std::fflush (stderr);
            savedStderr = dup (STDERR_FILENO);
            const int capture = open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

            if (capture >= 0)
            {
                dup2 (capture, STDERR_FILENO);
                close (capture);
            }
        }

        void OnTestEnd (const ::testing::TestInfo&) override
        {
            std::fflush (stderr);

            if (savedStderr >= 0)
            {
                dup2 (savedStderr, STDERR_FILENO);
                close (savedStderr);
                savedStderr = -1;
            }

            const auto text = file.loadFileAsString();
            std::cerr << text;

            for (const auto& line : juce::StringArray::fromLines (text))
                EXPECT_FALSE (testing_helpers::isAssertion (line, tarnhowl::test::kToleratedAssertion))
                    << "the plug-in asserted: " << line;
        }

        juce::File file;
        int savedStderr = -1;
    };
}

int main (int argc, char** argv)
{
    const auto home = testing_helpers::usePrivateHome ("tarnhowl-host-tests");
    ::testing::InitGoogleTest (&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append (
        new PluginAssertionWatch (home.getChildFile ("stderr.log")));

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        testing_helpers::FailingLogger logger (tarnhowl::test::kToleratedAssertion);
        juce::Logger::setCurrentLogger (&logger);

        result = RUN_ALL_TESTS();

        juce::Logger::setCurrentLogger (nullptr);
    }

    home.deleteRecursively();
    return result;
}
