// Where the editor looks for its pictures in each plug-in format's layout.

#include "editor/ResourceFolder.h"

#include <gtest/gtest.h>

TEST (ResourceFolder, FollowsEachFormatsBundleLayout)
{
    struct Case
    {
        // Each case gives the format, the path of the running binary, and the resource folder
        // expected for it.
        juce::AudioProcessor::WrapperType format;
        const char* executable;
        const char* folder;
    };

    // The plug-in formats climb from the binary's folder to the bundle and take
    // Contents/Resources/Tarnhowl2Resources.bundle/Contents/Resources. An LV2 binary lies directly
    // in its .lv2 folder, and the test program, whose format is Undefined, follows the VST3
    // layout. A standalone outside an app bundle goes from bin to a sibling share/Tarnhowl2.
    const Case cases[] {
        { juce::AudioProcessor::wrapperType_VST3, "/p/Tarnhowl 2.vst3/Contents/x86_64-linux/Tarnhowl 2.so",
          "/p/Tarnhowl 2.vst3/Contents/Resources/Tarnhowl2Resources.bundle/Contents/Resources" },
        { juce::AudioProcessor::wrapperType_AudioUnit, "/p/Tarnhowl 2.component/Contents/MacOS/Tarnhowl 2",
          "/p/Tarnhowl 2.component/Contents/Resources/Tarnhowl2Resources.bundle/Contents/Resources" },
        { juce::AudioProcessor::wrapperType_Undefined, "/b/Tests.bundle/Contents/x86_64-linux/tests",
          "/b/Tests.bundle/Contents/Resources/Tarnhowl2Resources.bundle/Contents/Resources" },
        { juce::AudioProcessor::wrapperType_LV2, "/p/Tarnhowl 2.lv2/libTarnhowl 2.so",
          "/p/Tarnhowl 2.lv2/Contents/Resources/Tarnhowl2Resources.bundle/Contents/Resources" },
        { juce::AudioProcessor::wrapperType_Standalone, "/home/u/.local/bin/Tarnhowl 2",
          "/home/u/.local/share/Tarnhowl2/Tarnhowl2Resources.bundle/Contents/Resources" },
        // macOS: the plug-ins and the app are bundles whose program is in Contents/MacOS.
        { juce::AudioProcessor::wrapperType_VST3, "/L/VST3/Tarnhowl 2.vst3/Contents/MacOS/Tarnhowl 2",
          "/L/VST3/Tarnhowl 2.vst3/Contents/Resources/Tarnhowl2Resources.bundle/Contents/Resources" },
        { juce::AudioProcessor::wrapperType_Standalone, "/Applications/Tarnhowl 2.app/Contents/MacOS/Tarnhowl 2",
          "/Applications/Tarnhowl 2.app/Contents/Resources/Tarnhowl2Resources.bundle/Contents/Resources" },
        // Only a whole app bundle counts as one.
        { juce::AudioProcessor::wrapperType_Standalone, "/opt/MacOS/Tarnhowl 2",
          "/opt/share/Tarnhowl2/Tarnhowl2Resources.bundle/Contents/Resources" },
        { juce::AudioProcessor::wrapperType_Standalone, "/opt/Tarnhowl 2/Contents/MacOS/Tarnhowl 2",
          "/opt/Tarnhowl 2/Contents/share/Tarnhowl2/Tarnhowl2Resources.bundle/Contents/Resources" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (resourceFolderFor (c.format, juce::File (c.executable)).getFullPathName(), c.folder) << c.executable;
}

TEST (ResourceFolder, ThisTestProgramHasNoPicturesBesideIt)
{
    // The editor tests of this program rely on it: they see an editor without
    // its resource bundle.
    const auto folder = resourceFolderFor (juce::AudioProcessor::wrapperType_Undefined);
    EXPECT_TRUE (folder.getFullPathName().endsWith ("Contents/Resources/Tarnhowl2Resources.bundle/Contents/Resources"));
    // If this folder ever existed, the editor tests that expect empty sheets would change their
    // meaning.
    EXPECT_FALSE (folder.exists()) << folder.getFullPathName();
}
