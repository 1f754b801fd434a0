// Scratch folders: each exists from the moment it is named, under a name no
// other folder got, and goes with everything in it.

#include "helpers/ScratchFolder.h"

#include <gtest/gtest.h>

TEST (ScratchFolders, EachIsMadeWhenNamedUnderANameOfItsOwn)
{
    // Two folders asked for one after another with one prefix, as two test
    // programs starting together would: a name that is only picked would be
    // the same twice, since neither exists yet.
    const testing_helpers::ScratchFolder first ("tarnhowl-scratch-test");
    const testing_helpers::ScratchFolder second ("tarnhowl-scratch-test");

    ASSERT_TRUE (first.isValid());
    ASSERT_TRUE (second.isValid());
    EXPECT_NE (first.get(), second.get());
    EXPECT_EQ (first.get().getParentDirectory(), testing_helpers::temporaryRoot());
    EXPECT_TRUE (first.get().getFileName().startsWith ("tarnhowl-scratch-test-"));
    EXPECT_EQ (first.get().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);

    const auto folderA = first.newFolder ("sheet");
    const auto folderB = first.newFolder ("sheet");
    const auto fileA = first.newFile ("picture", ".png");
    const auto fileB = first.newFile ("picture", ".png");

    EXPECT_TRUE (folderA.isDirectory());
    EXPECT_TRUE (folderB.isDirectory());
    EXPECT_NE (folderA, folderB);
    EXPECT_TRUE (fileA.existsAsFile());
    EXPECT_TRUE (fileB.existsAsFile());
    EXPECT_NE (fileA, fileB);
    EXPECT_EQ (fileA.getFileExtension(), ".png");
    EXPECT_EQ (fileA.getSize(), 0);
    EXPECT_EQ (fileA.getParentDirectory(), first.get());
}

TEST (ScratchFolders, GoWithEverythingInThem)
{
    juce::File kept;
    {
        const testing_helpers::ScratchFolder scratch;
        kept = scratch.get();
        ASSERT_TRUE (scratch.newFolder ("inner").getChildFile ("a/b.txt").create().wasOk());
        ASSERT_TRUE (scratch.getChildFile ("c.txt").replaceWithText ("c"));
    }

    EXPECT_FALSE (kept.exists()) << kept.getFullPathName();
}

TEST (ScratchFolders, NothingIsMadeInsideAFolderThatDoesNotExist)
{
    const testing_helpers::ScratchFolder scratch;
    const auto missing = scratch.getChildFile ("missing");

    EXPECT_EQ (testing_helpers::makeUniqueFolder (missing, "x"), juce::File());
    EXPECT_EQ (testing_helpers::makeUniqueFile (missing, "x", ".txt"), juce::File());
    EXPECT_EQ (testing_helpers::makeUniqueFolder (juce::File(), "x"), juce::File());
    EXPECT_FALSE (missing.exists());
}
