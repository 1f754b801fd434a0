#pragma once

// A private HOME for a test program, set before JUCE starts, so that nothing
// it runs touches the user's folders (presets.xml lives under $HOME/.config).

#include "ScratchFolder.h"

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <string>

namespace testing_helpers
{
    // Points HOME and XDG_CONFIG_HOME at a fresh folder made by mkdtemp in
    // the temporary folder and returns it, so that the caller can remove it
    // at the end.
    inline juce::File usePrivateHome (const std::string& prefix)
    {
        const auto home = makeUniqueFolder (temporaryRoot(), prefix);

        if (home != juce::File())
        {
            setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
            setenv ("XDG_CONFIG_HOME", home.getChildFile (".config").getFullPathName().toRawUTF8(), 1);
        }

        return home;
    }
}
