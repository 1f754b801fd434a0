#pragma once

// A private HOME for a test program, set before JUCE starts, so that nothing
// it runs touches the user's folders (presets.xml lives under $HOME/.config).

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <string>

namespace testing_helpers
{
    // Points HOME and XDG_CONFIG_HOME at a fresh temporary folder and returns
    // it, so that the caller can remove it at the end.
    inline juce::File usePrivateHome (const std::string& prefix)
    {
        std::string pattern = "/tmp/" + prefix + "-XXXXXX";

        if (const char* home = mkdtemp (pattern.data()))
        {
            setenv ("HOME", home, 1);
            setenv ("XDG_CONFIG_HOME", (std::string (home) + "/.config").c_str(), 1);
            return juce::File (juce::String (home));
        }

        return {};
    }
}
