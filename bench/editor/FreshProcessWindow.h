#pragma once

// The first window of a fresh process: what a host that has just started
// (or a player starting the Standalone) waits for. The benchmark starts
// itself again with kFirstWindowFlag; that process starts the framework,
// creates the processor, opens the editor's window and reports when each
// was done, on the steady clock, which both processes share.

#include "EditorWindow.h"

#include <optional>

namespace bench
{
    constexpr const char* kFirstWindowFlag = "--open-first-window";

    // The fresh process's part, run from main before anything else: prints
    // one line of moments on stdout and returns the exit code.
    int openFirstWindowAndReport (Clock::time_point mainEntered);

    // Milliseconds from the moment before the process was spawned.
    struct FirstWindowTimes
    {
        double mainEntered = 0.0; // program loaded, static initialisers run
        double frameworkStarted = 0.0; // the framework initialised, display connected
        double processorCreated = 0.0;
        double editorCreated = 0.0; // pictures decoded
        double firstPainted = 0.0; // the whole window painted for the first time
        int decodingThreads = 0;
    };

    // Runs this program again as a fresh process with kFirstWindowFlag and
    // waits for it to end. Nothing when it failed or reported nothing.
    std::optional<FirstWindowTimes> openFirstWindowInFreshProcess();
}
