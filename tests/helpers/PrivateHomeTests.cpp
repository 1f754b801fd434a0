// The test program's private HOME (set by its main) holds only what the
// tests put there, so that removing it at the end leaves nothing behind.

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

namespace
{
    juce::StringArray everythingIn (const juce::File& folder)
    {
        juce::StringArray paths;

        for (const auto& entry : folder.findChildFiles (juce::File::findFilesAndDirectories, true))
            paths.add (entry.getRelativePathFrom (folder));

        paths.sort (false);
        return paths;
    }
}

TEST (PrivateHome, TheFrameworksGsettingsQueriesWriteNothingIntoIt)
{
    // The framework runs this very query (and one for the display's scale)
    // when it opens the display, and waits for each only 200 ms: whatever
    // gsettings writes may come after the HOME is gone, and bring it back.
    const juce::File gsettings ("/usr/bin/gsettings");

    if (! gsettings.existsAsFile())
        GTEST_SKIP() << "no gsettings here";

    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    const auto before = everythingIn (home);

    juce::ChildProcess query;
    ASSERT_TRUE (query.start (gsettings.getFullPathName() + " get org.gnome.desktop.interface gtk-theme"));
    query.readAllProcessOutput();
    ASSERT_TRUE (query.waitForProcessToFinish (60000));

    EXPECT_EQ (everythingIn (home).joinIntoString (", "), before.joinIntoString (", ")) << home.getFullPathName();
}
