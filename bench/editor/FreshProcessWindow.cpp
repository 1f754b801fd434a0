/*
 * Times the first editor window of a newly spawned process. openFirstWindowInFreshProcess runs
 * this same program again with kFirstWindowFlag and reads the child's stdout through a pipe. In
 * the child, openFirstWindowAndReport starts the framework, creates a processor, opens the editor
 * window and prints one tagged line of steady_clock nanosecond stamps. The parent turns the stamps
 * into milliseconds since just before the spawn, which works only because both processes read the
 * same monotonic clock.
 */
#include "FreshProcessWindow.h"

#include <juce_events/juce_events.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <sstream>
#include <string>

// Handed to posix_spawn so the child inherits this process's environment unchanged, DISPLAY and
// HOME included.
extern char** environ;

namespace bench
{
    namespace
    {
        // Marks the report line so the parser skips any other output the child writes.
        const char* const kReportTag = "first-window";

        // Nanoseconds since the clock's epoch as an integer, the form printed with %lld.
        long long ticksOf (Clock::time_point moment)
        {
            return static_cast<long long> (
                std::chrono::duration_cast<std::chrono::nanoseconds> (moment.time_since_epoch()).count());
        }

        // For example, stamps 1,500,000 ticks apart give 1.5 ms.
        double millisecondsBetween (long long fromTicks, long long toTicks)
        {
            return static_cast<double> (toTicks - fromTicks) / 1.0e6;
        }

        std::string thisProgram()
        {
            char path[PATH_MAX] {};
            // readlink writes no terminating NUL and returns -1 on error; an empty result makes
            // the caller give up.
            const auto length = readlink ("/proc/self/exe", path, sizeof (path) - 1);
            return length > 0 ? std::string (path, static_cast<size_t> (length)) : std::string();
        }

        // Everything the child writes on stdout, until it closes it.
        std::string readAll (int descriptor)
        {
            std::string text;
            char buffer[4096];

            for (;;)
            {
                // Retries on EINTR, and stops at end of file (the child closed stdout) or on any
                // other error, keeping what was read.
                const auto got = read (descriptor, buffer, sizeof (buffer));

                if (got > 0)
                    text.append (buffer, static_cast<size_t> (got));
                else if (got == 0 || errno != EINTR)
                    break;
            }

            return text;
        }
    }

    int openFirstWindowAndReport (Clock::time_point mainEntered)
    {
        std::optional<WindowOpening> opening;
        // The stamps are taken inside the scope, but the report is printed only after the
        // processor and the framework are gone.
        Clock::time_point frameworkStarted, processorCreated;
        {
            juce::ScopedJuceInitialiser_GUI juce;
            frameworkStarted = Clock::now();

            Tarnhowl2Processor processor;
            processorCreated = Clock::now();

            opening = openEditorWindow (processor);
        }

        // Exit status 1 makes the parent count the run as failed.
        if (! opening)
            return 1;

        // Tag, five tick counts and the thread count on one space-separated line, in the order the
        // parser reads them.
        std::printf ("%s %lld %lld %lld %lld %lld %d\n", kReportTag, ticksOf (mainEntered), ticksOf (frameworkStarted),
                     ticksOf (processorCreated), ticksOf (opening->editorCreated), ticksOf (opening->firstPainted),
                     opening->decodingThreads);
        // stdout is a pipe here and so fully buffered; flushing sends the line before returning.
        std::fflush (stdout);
        return 0;
    }

    std::optional<FirstWindowTimes> openFirstWindowInFreshProcess()
    {
        const auto program = thisProgram();
        int pipeEnds[2];

        if (program.empty() || pipe2 (pipeEnds, O_CLOEXEC) != 0)
            return std::nullopt;

        // The child's stdout is the pipe's write end; dup2 clears its
        // close-on-exec flag, and the read end stays closed in the child.
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        posix_spawn_file_actions_adddup2 (&actions, pipeEnds[1], STDOUT_FILENO);

        std::string flag (kFirstWindowFlag);
        char* arguments[] { const_cast<char*> (program.c_str()), flag.data(), nullptr };

        pid_t child = 0;
        // Stamped just before the spawn, so the times include process creation and exec.
        const auto spawned = Clock::now();
        const int failed = posix_spawn (&child, program.c_str(), &actions, nullptr, arguments, environ);

        posix_spawn_file_actions_destroy (&actions);
        // The parent drops its write end, so readAll sees end of file once the child closes its
        // copy.
        close (pipeEnds[1]);

        if (failed != 0)
        {
            close (pipeEnds[0]);
            return std::nullopt;
        }

        // Read before waiting, so a child that fills the pipe cannot block forever.
        const auto output = readAll (pipeEnds[0]);
        close (pipeEnds[0]);

        int status = 0;
        while (waitpid (child, &status, 0) < 0 && errno == EINTR)
        {
        }

        // A child that was killed by a signal or exited with a nonzero status yields no result.
        if (! WIFEXITED (status) || WEXITSTATUS (status) != 0)
            return std::nullopt;

        std::istringstream lines (output);
        std::string line;

        while (std::getline (lines, line))
        {
            std::istringstream fields (line);
            std::string tag;
            long long entered = 0, framework = 0, processor = 0, editor = 0, painted = 0;
            int threads = 0;

            // The first line that has the tag and all seven fields wins; any other line is
            // skipped.
            if (fields >> tag >> entered >> framework >> processor >> editor >> painted >> threads && tag == kReportTag)
            {
                const auto start = ticksOf (spawned);
                return FirstWindowTimes {
                    millisecondsBetween (start, entered),   millisecondsBetween (start, framework),
                    millisecondsBetween (start, processor), millisecondsBetween (start, editor),
                    millisecondsBetween (start, painted),   threads
                };
            }
        }

        return std::nullopt;
    }
}
