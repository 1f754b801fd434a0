#include "PresetsFileLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace
{
    // Short against the few milliseconds that one write holds the lock.
    constexpr int kRetryIntervalMs = 2;
}

PresetsFileLock::PresetsFileLock (const juce::File& lockFile, int timeoutMs)
{
    const auto path = lockFile.getFullPathName();
    descriptor = ::open (path.toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);

    // A lock file left read-only can still be locked for reading.
    if (descriptor < 0)
        descriptor = ::open (path.toRawUTF8(), O_RDONLY | O_CLOEXEC);

    if (descriptor < 0)
        return;

    const auto deadline = juce::Time::getMillisecondCounterHiRes() + timeoutMs;

    for (;;)
    {
        if (::flock (descriptor, LOCK_EX | LOCK_NB) == 0)
        {
            held = true;
            return;
        }

        if (errno == EINTR)
            continue;

        if (errno != EWOULDBLOCK)
            return;

        if (juce::Time::getMillisecondCounterHiRes() >= deadline)
        {
            busy = true;
            return;
        }

        juce::Thread::sleep (kRetryIntervalMs);
    }
}

PresetsFileLock::~PresetsFileLock()
{
    // Closing the only descriptor of this opening releases the lock.
    if (descriptor >= 0)
        ::close (descriptor);
}
