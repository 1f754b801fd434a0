#pragma once

#include <juce_core/juce_core.h>

// The lock that every instance of the plug-in, in any process of the user,
// holds while it reads, changes and replaces presets.xml, or keeps an
// unreadable one aside. It is an advisory flock on a lock file beside the
// presets file: the system releases it when its holder ends, however it ends,
// and it holds between two instances in one process as well as between
// processes, since each taking opens the file anew.
class PresetsFileLock
{
public:
    // Takes the lock, waiting up to timeoutMs for another holder to let go.
    PresetsFileLock (const juce::File& lockFile, int timeoutMs);
    ~PresetsFileLock();

    // False when another holder kept the lock for the whole wait. Where the
    // lock file cannot be opened or its file system cannot lock, the caller
    // may go on unlocked, as before there was a lock: refusing there would
    // never save a preset again.
    bool mayProceed() const noexcept { return ! busy; }
    bool isHeld() const noexcept { return held; }

private:
    int descriptor = -1;
    bool held = false;
    bool busy = false;

    JUCE_DECLARE_NON_COPYABLE (PresetsFileLock)
};
