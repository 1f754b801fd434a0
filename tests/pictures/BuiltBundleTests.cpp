// Every built format carries the pictures where its editor looks for them.

#include "editor/ResourceFolder.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    // Every file under the folder, at any depth, as a path relative to it. Sorting
    // case-sensitively lets two listings compare equal exactly when they hold the same paths.
    juce::StringArray relativePathsIn (const juce::File& folder)
    {
        juce::StringArray paths;

        for (const auto& file : folder.findChildFiles (juce::File::findFiles, true, "*"))
            paths.add (file.getRelativePathFrom (folder));

        paths.sort (false);
        return paths;
    }
}

TEST (BuiltBundles, EveryFormatCarriesThePicturesWhereItsEditorLooks)
{
    struct Case
    {
        juce::AudioProcessor::WrapperType format;
        const char* binary;
    };

    // The source folder is the reference. The two asserts make sure it really holds the pictures
    // before the bundles are compared with it.
    const auto pictures = relativePathsIn (juce::File (TARNHOWL_PICTURES_DIR));
    ASSERT_TRUE (pictures.contains ("baseplate.png"));
    ASSERT_TRUE (pictures.contains ("Knob_Drive/frame_00.png"));

    std::vector<Case> cases { { juce::AudioProcessor::wrapperType_VST3, TARNHOWL_VST3_BINARY },
                              { juce::AudioProcessor::wrapperType_LV2, TARNHOWL_LV2_BINARY },
                              { juce::AudioProcessor::wrapperType_Standalone, TARNHOWL_STANDALONE_BINARY } };
#ifdef TARNHOWL_AU_BINARY
    // Audio Unit is checked only where the build defines its binary.
    cases.push_back ({ juce::AudioProcessor::wrapperType_AudioUnit, TARNHOWL_AU_BINARY });
#endif

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.binary);
        // resourceFolderFor gives the folder each wrapper type's editor reads, and that folder
        // must hold exactly the reference paths.
        const auto folder = resourceFolderFor (c.format, juce::File (c.binary));
        EXPECT_EQ (relativePathsIn (folder), pictures) << folder.getFullPathName();
    }
}
