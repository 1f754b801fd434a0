// A host that serialises its calls into the plug-in, or that hands the
// plug-in's restartComponent to its UI thread and waits for it, makes program
// calls from its UI thread while the plug-in's message thread sits inside
// restartComponent. On Linux, until an editor is opened, that message thread
// is the plug-in's own, and it reports every latency change through a
// synchronous restartComponent. The program calls must return all the same.

#include "DirectVst3Host.h"
#include "HostTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace
{
    using tarnhowl::test::DirectVst3Host;
    using tarnhowl::test::HangWatchdog;
    using tarnhowl::test::HoldingComponentHandler;

    enum class Pattern
    {
        program,
        name,
        programThenName,
        programWithAnotherFactorThenOneBlockThenName
    };

    constexpr int kModernCleanBoost = 3;
    constexpr int kModernMildDrive = 4;
    constexpr int kModernFullBrakka = 5;
    // At 4x: its block reports a new latency.
    constexpr int kVintageFullBrakka = 2;

    std::string patternName (const ::testing::TestParamInfo<Pattern>& info)
    {
        switch (info.param)
        {
            case Pattern::program:
                return "Program";
            case Pattern::name:
                return "Name";
            case Pattern::programThenName:
                return "ProgramThenName";
            case Pattern::programWithAnotherFactorThenOneBlockThenName:
                return "ProgramWithAnotherFactorThenOneBlockThenName";
        }

        return "Unknown";
    }

    std::string sharedObjectOfTheBundle()
    {
        const auto bundle = tarnhowl::test::bundleFor (tarnhowl::PluginFormatKind::vst3);
        return bundle.getChildFile ("Contents/x86_64-linux")
            .getChildFile (bundle.getFileNameWithoutExtension() + ".so")
            .getFullPathName()
            .toStdString();
    }

    class ProgramCallsDuringARestart : public ::testing::TestWithParam<Pattern>
    {
    };

    TEST_P (ProgramCallsDuringARestart, ReturnWhileThePluginsMessageThreadWaitsForTheHost)
    {
        const auto pattern = GetParam();
        const HangWatchdog watchdog ("program calls during a held restartComponent, " + patternName ({ pattern, 0 }));

        HoldingComponentHandler handler;
        DirectVst3Host host (sharedObjectOfTheBundle(), handler);
        ASSERT_TRUE (host.isOpen());
        ASSERT_EQ (host.programCount(), 9);

        if (pattern == Pattern::programWithAnotherFactorThenOneBlockThenName)
        {
            // Activation reports the first latency; let that one through.
            host.setActive (true);
            handler.waitForLatencyRestarts (1);
            handler.arm();
            host.setProgram (kVintageFullBrakka);
            host.processOneBlock();
        }
        else
        {
            handler.arm();
            host.setActive (true);
        }

        // The plug-in's message thread is now inside restartComponent, and
        // stays there until this, the host's UI thread, is done.
        handler.waitUntilHeld();
        EXPECT_NE (handler.heldThread(), std::this_thread::get_id());

        switch (pattern)
        {
            case Pattern::program:
                host.setProgram (kModernCleanBoost);
                break;
            case Pattern::name:
                EXPECT_EQ (host.programName (kModernFullBrakka), "Modern Full Brakka");
                break;
            case Pattern::programThenName:
                host.setProgram (kModernMildDrive);
                EXPECT_EQ (host.programName (kModernMildDrive), "Modern Mild Drive");
                break;
            case Pattern::programWithAnotherFactorThenOneBlockThenName:
                EXPECT_EQ (host.programName (kVintageFullBrakka), "Vintage Full Brakka");
                break;
        }

        handler.letGo();
        handler.waitForLatencyRestarts (pattern == Pattern::programWithAnotherFactorThenOneBlockThenName ? 2 : 1);
    }

    INSTANTIATE_TEST_SUITE_P (Vst3, ProgramCallsDuringARestart,
                              ::testing::Values (Pattern::program, Pattern::name, Pattern::programThenName,
                                                 Pattern::programWithAnotherFactorThenOneBlockThenName),
                              patternName);
}
