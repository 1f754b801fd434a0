// The sprite loader against real folders: which files become frames, in
// which order, and what is skipped; the parallel loader gives the same.

#include "editor/controls/SpriteSheet.h"
#include "editor/controls/SpriteSheetLoader.h"
#include "helpers/ScratchFolder.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    // Every picture written here is identified by its width, which survives
    // any format and any decoder.
    juce::Image pictureWithId (int id)
    {
        // The width carries the id and the height is a fixed 3 rows, so idsOf can read the id back
        // from any loaded frame whatever format it was stored in.
        juce::Image image (juce::Image::ARGB, id, 3, true);
        // Clearing to a solid colour gives the picture real content in every format it is written
        // in.
        image.clear (image.getBounds(), juce::Colours::orange);
        return image;
    }

    // format is taken by rvalue reference, so callers can pass a temporary such as
    // juce::PNGImageFormat().
    void writePicture (const juce::File& file, int id, juce::ImageFileFormat&& format)
    {
        // The parent is created first so that Kind::folder entries, which write into a subfolder
        // named by the entry, have somewhere to go.
        file.getParentDirectory().createDirectory();
        juce::FileOutputStream stream (file);
        // ASSERT_TRUE in a void helper only returns from this helper, so a failed open or write
        // lets makeFolder go on, and the case then fails later on a missing id.
        ASSERT_TRUE (stream.openedOk()) << file.getFullPathName();
        ASSERT_TRUE (format.writeImageToStream (pictureWithId (id), stream));
    }

    enum class Kind
    {
        png, // a PNG picture of the given id
        jpeg, // a JPEG picture of the given id, under whatever name
        empty, // a file of zero bytes
        text, // a file that is no picture at all
        folder, // a folder holding frame_1.png and frame_2.png (ids 90, 91)
        linkToPicture, // a link to a PNG of the given id outside the folder
        linkToNothing, // a link whose target does not exist
        linkToFolder // a link to a folder full of pictures
    };

    // One directory entry to create. name is relative to the sheet folder, and id matters only for
    // the kinds that write a picture; it stays 0 for the rest.
    struct Entry
    {
        const char* name;
        Kind kind;
        int id = 0;
    };

    // what labels the case in SCOPED_TRACE, and expectedIds lists the frame widths in the exact
    // order the loader must produce them.
    struct LoaderCase
    {
        const char* what;
        std::vector<Entry> entries;
        std::vector<int> expectedIds;
    };

    class SpriteFolders : public ::testing::Test
    {
    protected:
        void SetUp() override { ASSERT_TRUE (scratch.isValid()); }

        // Entries are created in the listed order, which is deliberately not the expected frame
        // order, so ordering has to come from the loader.
        juce::File makeFolder (const std::vector<Entry>& entries)
        {
            const auto folder = scratch.newFolder ("sheet");

            for (const auto& entry : entries)
            {
                const auto file = folder.getChildFile (entry.name);

                switch (entry.kind)
                {
                    case Kind::png:
                        writePicture (file, entry.id, juce::PNGImageFormat());
                        break;
                    case Kind::jpeg:
                        writePicture (file, entry.id, juce::JPEGImageFormat());
                        break;
                    case Kind::empty:
                        file.create();
                        break;
                    case Kind::text:
                        file.replaceWithText ("not a picture");
                        break;
                    case Kind::folder:
                        writePicture (file.getChildFile ("frame_1.png"), 90, juce::PNGImageFormat());
                        writePicture (file.getChildFile ("frame_2.png"), 91, juce::PNGImageFormat());
                        break;
                    case Kind::linkToPicture:
                    {
                        // The target lies outside the sheet folder, so the loader can reach it
                        // only through the link.
                        const auto target = scratch.newFile ("outside", ".png");
                        writePicture (target, entry.id, juce::PNGImageFormat());
                        EXPECT_TRUE (target.createSymbolicLink (file, false));
                        break;
                    }
                    case Kind::linkToNothing:
                        // Nothing in these tests writes nowhere.png in root, so this link has no
                        // target.
                        EXPECT_TRUE (root.getChildFile ("nowhere.png").createSymbolicLink (file, false));
                        break;
                    case Kind::linkToFolder:
                    {
                        // The linked folder holds a real frame with id 92, and no case expects 92,
                        // so a loader that searched through the link would fail.
                        const auto target = scratch.newFolder ("elsewhere");
                        writePicture (target.getChildFile ("frame_1.png"), 92, juce::PNGImageFormat());
                        EXPECT_TRUE (target.createSymbolicLink (file, false));
                        break;
                    }
                }
            }

            return folder;
        }

        // Frame widths are the ids written by pictureWithId, so comparing this vector with
        // expectedIds checks both which files loaded and in what order.
        static std::vector<int> idsOf (const SpriteSheet& sheet)
        {
            std::vector<int> ids;
            for (const auto& frame : sheet.frames)
                ids.push_back (frame.getWidth());
            return ids;
        }

        // scratch must be declared before root, because members initialise in declaration order
        // and root is read from scratch.
        const testing_helpers::ScratchFolder scratch { "tarnhowl-sprites" };
        const juce::File root = scratch.get();
    };

    // Traced: names compare character by character, so "frame_10.png" precedes "frame_2.png"
    // because '1' < '2'; 'F' sorts before 'f', so "Frame_B.Png" (2) precedes "frame_a.PNG" (1);
    // and only names starting with "frame_" and ending in ".png", in any case, count, which
    // excludes "frames.png", "frame-02.png", "my_frame_02.png" and "frame_03.png.txt".
    const std::vector<LoaderCase> kLoaderCases {
        { "plain string order, not number order",
          { { "frame_2.png", Kind::png, 2 }, { "frame_10.png", Kind::png, 10 }, { "frame_1.png", Kind::png, 1 } },
          { 1, 10, 2 } },
        { "an upper-case name sorts before every lower-case one",
          { { "frame_00.png", Kind::png, 1 }, { "FRAME_01.png", Kind::png, 2 } },
          { 2, 1 } },
        { "prefix and extension in any case; other names ignored",
          { { "frame_a.PNG", Kind::png, 1 },
            { "Frame_B.Png", Kind::png, 2 },
            { "frames.png", Kind::png, 3 },
            { "frame-02.png", Kind::png, 4 },
            { "my_frame_02.png", Kind::png, 5 },
            { "frame_03.png.txt", Kind::png, 6 },
            { "readme.txt", Kind::text } },
          { 2, 1 } },
        { "folders are never frames and never searched",
          { { "frame_1.png", Kind::png, 1 }, { "frame_x", Kind::folder }, { "frame_9.png", Kind::folder } },
          { 1 } },
        { "a zero-byte frame is skipped and the next moves up",
          { { "frame_02.png", Kind::png, 2 }, { "frame_03.png", Kind::empty }, { "frame_04.png", Kind::png, 4 } },
          { 2, 4 } },
        { "links are followed: to a picture it loads, to nothing it is skipped, to a folder it is no frame",
          { { "frame_1.png", Kind::png, 1 },
            { "frame_2.png", Kind::linkToPicture, 2 },
            { "frame_3.png", Kind::linkToNothing },
            { "frame_4.png", Kind::linkToFolder } },
          { 1, 2 } },
        { "contents decide the format; what does not decode is skipped",
          { { "frame_1.png", Kind::jpeg, 7 }, { "frame_2.png", Kind::text }, { "frame_3.png", Kind::png, 3 } },
          { 7, 3 } },
        { "no frames at all", { { "readme.txt", Kind::text }, { "picture.png", Kind::png, 1 } }, {} },
    };
}

TEST_F (SpriteFolders, LoadTheFramesOfAFolderInNameOrderSkippingWhatIsNoFrame)
{
    // Each case builds its own folder and loads it three ways: the serial loadFromDirectory, then
    // SpriteSheetLoader with 1 and with 3 threads. All three must give expectedIds.
    for (const auto& c : kLoaderCases)
    {
        SCOPED_TRACE (c.what);
        const auto folder = makeFolder (c.entries);

        SpriteSheet serial;
        serial.frames.push_back (pictureWithId (99)); // replaced, never kept
        serial.loadFromDirectory (folder);
        EXPECT_EQ (idsOf (serial), c.expectedIds);

        // The same order is required at both thread counts, so the result may not depend on how
        // many threads share the work.
        for (const int threads : { 1, 3 })
        {
            SpriteSheet parallel;
            parallel.frames.push_back (pictureWithId (99));
            SpriteSheetLoader loader;
            loader.addFolder (parallel, folder);
            loader.run (threads);
            EXPECT_EQ (idsOf (parallel), c.expectedIds) << threads << " threads";
        }
    }
}

// A path that is not a directory clears the sheet instead of keeping the seeded id 99, while a
// link to a directory is read as that directory.
TEST_F (SpriteFolders, WhatIsNoFolderLeavesTheSheetEmpty)
{
    const auto folder = makeFolder ({ { "frame_1.png", Kind::png, 1 } });
    const auto file = folder.getChildFile ("frame_1.png");
    // The link is made in root and points at the folder that holds frame_1.png with id 1.
    const auto link = root.getChildFile ("linked-sheet");
    ASSERT_TRUE (folder.createSymbolicLink (link, false));

    struct Case
    {
        const char* what;
        juce::File folder;
        std::vector<int> expectedIds;
    };

    for (const auto& c :
         { Case { "a missing folder", root.getChildFile ("missing"), {} }, Case { "an empty path", juce::File(), {} },
           Case { "a file", file, {} }, Case { "a link to a folder counts as the folder", link, { 1 } } })
    {
        SCOPED_TRACE (c.what);
        SpriteSheet sheet;
        sheet.frames.push_back (pictureWithId (99));
        sheet.loadFromDirectory (c.folder);
        EXPECT_EQ (idsOf (sheet), c.expectedIds);
    }
}

// Several sheets are queued on one loader, mixing single pictures and folders. Each sheet must end
// up with only its own frames, and a job that finds nothing leaves only its own sheet empty.
TEST_F (SpriteFolders, TheParallelLoaderFillsEachSheetInTurn)
{
    const auto first = makeFolder ({ { "frame_2.png", Kind::png, 2 }, { "frame_1.png", Kind::png, 1 } });
    // Here frame_1.png has zero bytes, so only id 3 survives in this sheet.
    const auto second = makeFolder ({ { "frame_1.png", Kind::empty }, { "frame_3.png", Kind::png, 3 } });
    // This file is written directly rather than through makeFolder; it is the single picture
    // queued for base.
    writePicture (root.getChildFile ("base.png"), 40, juce::PNGImageFormat());

    SpriteSheet base, a, b, missing, undecodable;
    // Only missing is seeded with 99, to show that a folder job that finds no folder still clears
    // its sheet.
    missing.frames.push_back (pictureWithId (99));

    SpriteSheetLoader loader;
    loader.addPicture (base, root.getChildFile ("base.png"));
    loader.addFolder (a, first);
    loader.addFolder (missing, root.getChildFile ("missing"));
    loader.addFolder (b, second);
    // No file named missing.png is written anywhere in these tests, so this picture job must leave
    // its sheet empty.
    loader.addPicture (undecodable, first.getParentDirectory().getChildFile ("missing.png"));
    loader.run (8);

    EXPECT_EQ (idsOf (base), std::vector<int> { 40 });
    EXPECT_EQ (idsOf (a), (std::vector<int> { 1, 2 }));
    EXPECT_EQ (idsOf (missing), std::vector<int> {});
    EXPECT_EQ (idsOf (b), std::vector<int> { 3 });
    EXPECT_EQ (idsOf (undecodable), std::vector<int> {});
    // The default thread count is only bounded here, from 1 to 8 inclusive.
    EXPECT_GE (SpriteSheetLoader::defaultThreadCount(), 1);
    EXPECT_LE (SpriteSheetLoader::defaultThreadCount(), 8);
}
