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
    //
    // The framework asks gsettings for the desktop's theme and scale and
    // waits for each only 200 ms; on a busy machine gsettings can outlive the
    // program and write its dconf cache into the HOME already removed,
    // bringing the folder back. Its memory backend gives the same answers
    // (nothing is set in a new HOME) and writes nothing.
    inline juce::File usePrivateHome (const std::string& prefix)
    {
        const auto home = makeUniqueFolder (temporaryRoot(), prefix);

        if (home != juce::File())
        {
            setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
            setenv ("XDG_CONFIG_HOME", home.getChildFile (".config").getFullPathName().toRawUTF8(), 1);
            setenv ("GSETTINGS_BACKEND", "memory", 1);
        }

        return home;
    }
}
