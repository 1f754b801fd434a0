// The editor with its real pictures, found in this program's bundle-like
// folder the way a plug-in finds them: what it loads, and what it shows.

#include "editor/EditorLayout.h"
#include "editor/controls/SpriteSheet.h"
#include "engine/ParameterIDs.h"
#include "helpers/EditorHarness.h"
#include "helpers/MessageLoop.h"
#include "helpers/ProcessorDriver.h"
#include "helpers/Snapshot.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace
{
    using testing_helpers::EditorHarness;

    // The source pictures, read directly to check the editor's own loading.
    const juce::File kPictures { TARNHOWL_PICTURES_DIR };

    // The pictures are drawn for the body of the window a new editor opens
    // at, where their pixels land one to one.
    const auto& kOpeningSize = EditorLayout::kWindowSizes[static_cast<size_t> (EditorLayout::kDefaultWindowSize)];
    // The body is the opening window less the preset bar height that presetBarHeight gives for
    // that window height.
    const int kBodyWidth = kOpeningSize.width;
    const int kBodyHeight = kOpeningSize.height - EditorLayout::presetBarHeight (kOpeningSize.height);

    // Pixels are compared only when bounds and format match. Each row compares width × pixelStride
    // bytes, so any padding past a line's end is ignored.
    bool samePixels (const juce::Image& a, const juce::Image& b)
    {
        if (a.getBounds() != b.getBounds() || a.getFormat() != b.getFormat())
            return false;

        const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData db (b, juce::Image::BitmapData::readOnly);

        for (int y = 0; y < a.getHeight(); ++y)
            if (std::memcmp (da.getLinePointer (y), db.getLinePointer (y),
                             static_cast<size_t> (a.getWidth() * da.pixelStride))
                != 0)
                return false;

        return true;
    }

    // The sheet is held by reference, so a row is valid only while its editor lives.
    struct SheetRow
    {
        const char* folder;
        const SpriteSheet& sheet;
        size_t frames;
    };

    // The baseplate is left out here and checked on its own, since it has one frame and may be
    // larger than the body. These rows add up to 31 × 3 + 3 × 2 + 2 × 3 = 105 frames.
    std::vector<SheetRow> sheetsOf (const Tarnhowl2Editor& e)
    {
        return { { "Knob_Drive", e.knobDriveSheet, 31 },
                 { "Knob_Tone", e.knobToneSheet, 31 },
                 { "Knob_Level", e.knobLevelSheet, 31 },
                 { "Selector_DiodeMode", e.selectorDiodeModeSheet, 3 },
                 { "Selector_Oversampling", e.selectorOversamplingSheet, 3 },
                 { "Toggle_BypassMode", e.toggleBypassModeSheet, 2 },
                 { "Footswitch", e.footswitchSheet, 2 },
                 { "LED", e.ledSheet, 2 } };
    }

    // How the opaque pixels of a frame, under a control's bounds, compare
    // with the picture of an editor of the opening size (where frames are
    // drawn unscaled).
    struct Coverage
    {
        int opaque = 0, differing = 0;
    };

    // Over the control's bounds, in editor coordinates, this counts the frame's fully opaque
    // pixels and how many of them differ in the editor picture. Frames start below the preset bar,
    // so editor row y reads frame row y − bar. Partly transparent pixels are skipped.
    Coverage compareUnder (const juce::Image& editorPicture, const juce::Image& frame, juce::Rectangle<int> bounds,
                           int bar)
    {
        Coverage coverage;

        for (int y = bounds.getY(); y < bounds.getBottom(); ++y)
            for (int x = bounds.getX(); x < bounds.getRight(); ++x)
            {
                const auto framePixel = frame.getPixelAt (x, y - bar);

                if (framePixel.getAlpha() == 255)
                {
                    ++coverage.opaque;
                    coverage.differing += editorPicture.getPixelAt (x, y) != framePixel ? 1 : 0;
                }
            }

        return coverage;
    }
}

// The baseplate may exceed the body but must keep its shape. The proportion is checked by
// cross-multiplying width × bodyHeight against height × bodyWidth, which avoids division. Every
// control frame must be exactly the body size, in ARGB.
TEST (EditorPictures, EverySheetHoldsItsFramesAtTheBodySizeWithinTheMemoryBudget)
{
    EditorHarness harness;
    const auto& e = harness.editor();

    ASSERT_EQ (e.baseplateSheet.frames.size(), 1u);
    const auto& baseplate = e.baseplateSheet.frames.front();
    EXPECT_GE (baseplate.getWidth(), kBodyWidth);
    EXPECT_GE (baseplate.getHeight(), kBodyHeight);
    EXPECT_EQ (baseplate.getWidth() * kBodyHeight, baseplate.getHeight() * kBodyWidth) << "the body's proportions";

    // Four bytes per pixel are summed over the baseplate and all 105 frames, and the total must
    // stay within 160 MiB.
    juce::int64 bytes = baseplate.getWidth() * baseplate.getHeight() * 4;

    for (const auto& row : sheetsOf (e))
    {
        SCOPED_TRACE (row.folder);
        EXPECT_EQ (row.sheet.frames.size(), row.frames);

        for (const auto& frame : row.sheet.frames)
        {
            EXPECT_EQ (frame.getWidth(), kBodyWidth);
            EXPECT_EQ (frame.getHeight(), kBodyHeight);
            EXPECT_EQ (frame.getFormat(), juce::Image::ARGB);
            bytes += frame.getWidth() * frame.getHeight() * 4;
        }
    }

    EXPECT_LE (bytes, 160 * 1024 * 1024) << "decoded pictures of one editor";
}

// A fresh SpriteSheet loading each folder on its own must give the same frames, in the same order
// and pixel for pixel, as the editor holds.
TEST (EditorPictures, TheEditorDecodesExactlyWhatTheFolderLoaderDoes)
{
    EditorHarness harness;
    const auto& e = harness.editor();

    EXPECT_TRUE (samePixels (e.baseplateSheet.frames.front(),
                             juce::ImageFileFormat::loadFrom (kPictures.getChildFile ("baseplate.png"))));

    for (const auto& row : sheetsOf (e))
    {
        SCOPED_TRACE (row.folder);
        SpriteSheet serial;
        serial.loadFromDirectory (kPictures.getChildFile (row.folder));
        ASSERT_EQ (serial.frames.size(), row.sheet.frames.size());

        for (size_t i = 0; i < serial.frames.size(); ++i)
            EXPECT_TRUE (samePixels (serial.frames[i], row.sheet.frames[i])) << "frame " << i;
    }
}

// For each case, one parameter's raw value is set and posted messages are delivered so the editor
// updates. The test then checks both the frame index the control reports and which frame the
// rendered picture really shows.
TEST (EditorPictures, EachControlShowsTheFrameOfItsValue)
{
    struct Case
    {
        const char* what;
        const char* parameter;
        float value;
        std::function<juce::Component&(Tarnhowl2Editor&)> control;
        std::function<const SpriteSheet&(Tarnhowl2Editor&)> sheet;
        std::function<int (Tarnhowl2Editor&)> frameIndex;
        int expectedFrame;
    };

    const auto driveKnob = [] (Tarnhowl2Editor& e) -> juce::Component& { return e.driveKnob; };
    const auto driveSheet = [] (Tarnhowl2Editor& e) -> const SpriteSheet& { return e.knobDriveSheet; };
    const auto driveFrame = [] (Tarnhowl2Editor& e) { return e.driveKnob.frameIndex(); };
    const auto diode = [] (Tarnhowl2Editor& e) -> juce::Component& { return e.diodeModeSelector; };
    const auto diodeSheet = [] (Tarnhowl2Editor& e) -> const SpriteSheet& { return e.selectorDiodeModeSheet; };
    const auto diodeFrame = [] (Tarnhowl2Editor& e) { return e.diodeModeSelector.frameIndex(); };
    const auto factor = [] (Tarnhowl2Editor& e) -> juce::Component& { return e.oversamplingSelector; };
    const auto factorSheet = [] (Tarnhowl2Editor& e) -> const SpriteSheet& { return e.selectorOversamplingSheet; };
    const auto factorFrame = [] (Tarnhowl2Editor& e) { return e.oversamplingSelector.frameIndex(); };
    const auto mode = [] (Tarnhowl2Editor& e) -> juce::Component& { return e.bypassModeToggle; };
    const auto modeSheet = [] (Tarnhowl2Editor& e) -> const SpriteSheet& { return e.toggleBypassModeSheet; };
    const auto modeFrame = [] (Tarnhowl2Editor& e) { return e.bypassModeToggle.frameIndex(); };
    const auto footswitch = [] (Tarnhowl2Editor& e) -> juce::Component& { return e.footswitch; };
    const auto footswitchSheet = [] (Tarnhowl2Editor& e) -> const SpriteSheet& { return e.footswitchSheet; };
    const auto footswitchFrame = [] (Tarnhowl2Editor& e) { return e.footswitch.frameIndex(); };
    const auto led = [] (Tarnhowl2Editor& e) -> juce::Component& { return e.led; };
    const auto ledSheet = [] (Tarnhowl2Editor& e) -> const SpriteSheet& { return e.ledSheet; };
    const auto ledFrame = [] (Tarnhowl2Editor& e) { return e.led.frameIndex(); };

    // Drive 0, 0.5 and 1 expect frames 0, 15 and 30, which matches value × 30. The LED is lit
    // (frame 1) when bypass is 0, the opposite of the footswitch.
    const Case cases[] {
        { "drive at 0", ParamIDs::drive, 0.0f, driveKnob, driveSheet, driveFrame, 0 },
        { "drive at 0.5", ParamIDs::drive, 0.5f, driveKnob, driveSheet, driveFrame, 15 },
        { "drive at 1", ParamIDs::drive, 1.0f, driveKnob, driveSheet, driveFrame, 30 },
        { "Vintage", ParamIDs::diodeMode, 0.0f, diode, diodeSheet, diodeFrame, 0 },
        { "Modern", ParamIDs::diodeMode, 1.0f, diode, diodeSheet, diodeFrame, 1 },
        { "Open", ParamIDs::diodeMode, 2.0f, diode, diodeSheet, diodeFrame, 2 },
        { "2x", ParamIDs::oversampling, 0.0f, factor, factorSheet, factorFrame, 0 },
        { "4x", ParamIDs::oversampling, 1.0f, factor, factorSheet, factorFrame, 1 },
        { "8x", ParamIDs::oversampling, 2.0f, factor, factorSheet, factorFrame, 2 },
        { "Soft", ParamIDs::bypassMode, 0.0f, mode, modeSheet, modeFrame, 0 },
        { "Hard", ParamIDs::bypassMode, 1.0f, mode, modeSheet, modeFrame, 1 },
        { "footswitch up", ParamIDs::bypass, 0.0f, footswitch, footswitchSheet, footswitchFrame, 0 },
        { "footswitch pressed", ParamIDs::bypass, 1.0f, footswitch, footswitchSheet, footswitchFrame, 1 },
        { "LED lit while engaged", ParamIDs::bypass, 0.0f, led, ledSheet, ledFrame, 1 },
        { "LED dark while bypassed", ParamIDs::bypass, 1.0f, led, ledSheet, ledFrame, 0 },
    };

    EditorHarness harness;
    auto& e = harness.editor();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        testing_helpers::setRaw (harness.processor, c.parameter, c.value);
        // The editor sees the new value only once posted messages run, so the frame is read after
        // delivery.
        ASSERT_TRUE (testing_helpers::deliverPostedMessages());
        EXPECT_EQ (c.frameIndex (e), c.expectedFrame);

        const auto picture = testing_helpers::snapshot::render (e);
        const auto& frames = c.sheet (e).frames;
        const auto bounds = c.control (e).getBounds();

        for (size_t i = 0; i < frames.size(); ++i)
        {
            // The bar height is taken from the editor's current height, since the bar is drawn
            // above the frames.
            const auto coverage =
                compareUnder (picture, frames[i], bounds, EditorLayout::presetBarHeight (e.getHeight()));

            if (static_cast<int> (i) == c.expectedFrame)
            {
                // The expected frame must cover more than 50 opaque pixels, so a control drawn off
                // its bounds cannot pass with no pixels compared.
                EXPECT_GT (coverage.opaque, 50) << "the control is drawn here";
                EXPECT_EQ (coverage.differing, 0) << "frame " << i << " is shown";
            }
            else if (i == 0 || i + 1 == frames.size() || std::abs (static_cast<int> (i) - c.expectedFrame) > 3)
            {
                // Only the first frame, the last frame and frames more than three from the
                // expected one must differ. For expected frame 15 of 31, frames 12 to 14 and 16 to
                // 18 are not checked.
                EXPECT_GT (coverage.differing, 0) << "frame " << i << " is not shown";
            }
        }
    }
}

TEST (EditorPictures, LooksAsItShouldAtEachSize)
{
    EditorHarness harness;
    auto& e = harness.editor();

    // References "editor-small", "editor-medium" and "editor-large".
    for (const auto& size : EditorLayout::kWindowSizes)
    {
        // One editor is resized through every size in turn, and each render is matched against the
        // reference named after the size.
        e.setSize (size.width, size.height);
        const auto reference = "editor-" + juce::String (size.name).toLowerCase();
        EXPECT_TRUE (testing_helpers::snapshot::matchesReference (testing_helpers::snapshot::render (e), reference));
    }
}

TEST (EditorPictures, AReopenedEditorReadsItsPicturesAgain)
{
    EditorHarness harness;
    // A juce::Image copy shares its pixel data, so this keeps the first editor's frame alive after
    // that editor closes.
    const auto firstFrame = harness.editor().knobDriveSheet.frames.front();

    harness.closeEditor();
    harness.reopenEditor();

    const auto& secondFrame = harness.editor().knobDriveSheet.frames.front();
    // Different pixel buffers show the reopened editor decoded its own images, and samePixels
    // shows the content is unchanged.
    EXPECT_NE (firstFrame.getPixelData(), secondFrame.getPixelData()) << "decoded anew, not shared";
    EXPECT_TRUE (samePixels (firstFrame, secondFrame));
}
