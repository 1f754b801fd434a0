#pragma once

// The editor opened as a host opens it: created by the processor, put in a
// window of its own on the desktop and shown; the window counts as open once
// the framework has painted all of it for the first time. Needs a display
// (run the benchmark under xvfb-run).

#include "engine/PluginProcessor.h"

#include <chrono>
#include <optional>

namespace bench
{
    using Clock = std::chrono::steady_clock;

    struct WindowOpening
    {
        Clock::time_point editorCreated; // createEditorIfNeeded returned
        Clock::time_point firstPainted; // the window's first full paint ended
        int decodingThreads = 0;
    };

    // Opens the processor's editor in a window, waits for its first paint,
    // then closes it. Nothing when there is no display or no paint came.
    std::optional<WindowOpening> openEditorWindow (Tarnhowl2Processor& processor);

    // Whether a display is there to open windows on.
    bool haveDisplay();

    // Keeps Xlib from ending the process on the protocol errors that the
    // framework causes on a display without a window manager (bare Xvfb).
    void tolerateXErrors();
}
