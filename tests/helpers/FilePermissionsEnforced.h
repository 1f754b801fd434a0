#pragma once

// While one lives, the calling thread is held to file permissions like any
// user: the capabilities that let root read, write and search regardless of
// them are out of its effective set, and come back at the end of the scope.
// For a user without them it changes nothing. So a test that makes a folder
// read-only or a file unreadable sees the failure whoever runs it.

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>

namespace testing_helpers
{
    class FilePermissionsEnforced
    {
    public:
        FilePermissionsEnforced()
        {
            if (::syscall (SYS_capget, &header, saved) != 0)
                return;

            __user_cap_data_struct reduced[2];
            std::memcpy (reduced, saved, sizeof (saved));

            for (const int capability : { CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER })
                reduced[capability / 32].effective &= ~(1u << (capability % 32));

            changed = ::syscall (SYS_capset, &header, reduced) == 0;
        }

        ~FilePermissionsEnforced()
        {
            if (changed)
                ::syscall (SYS_capset, &header, saved);
        }

        FilePermissionsEnforced (const FilePermissionsEnforced&) = delete;
        FilePermissionsEnforced& operator= (const FilePermissionsEnforced&) = delete;

    private:
        __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
        __user_cap_data_struct saved[2] {};
        bool changed = false;
    };
}
