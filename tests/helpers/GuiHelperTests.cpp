// The GUI test helpers themselves: input through a window's peer reaches the
// child under the pointer, and snapshots compare within their tolerance.

#include "helpers/DesktopWindow.h"
#include "helpers/Mouse.h"
#include "helpers/ScratchFolder.h"
#include "helpers/Snapshot.h"

#include <gtest/gtest.h>

namespace
{
    // Records each press's position in its own coordinates and which button made it, and sums
    // wheel deltas, so a test can tell which child got what.
    struct PressCounter final : public juce::Component
    {
        void mouseDown (const juce::MouseEvent& e) override
        {
            ++presses;
            lastPosition = e.getPosition();
            lastWasRight = e.mods.isRightButtonDown();
        }

        void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel) override
        {
            wheelDeltaY += wheel.deltaY;
        }

        int presses = 0;
        juce::Point<int> lastPosition;
        bool lastWasRight = false;
        float wheelDeltaY = 0.0f;
    };

    struct TwoChildren final : public juce::Component
    {
        TwoChildren()
        {
            addAndMakeVisible (left);
            addAndMakeVisible (right);
            // The left child covers x 0 to 99 and the right x 100 to 199. The paint below makes
            // the right half white, giving the snapshot test a known black and white split.
            setSize (200, 100);
            left.setBounds (0, 0, 100, 100);
            right.setBounds (100, 0, 100, 100);
        }

        void paint (juce::Graphics& g) override
        {
            g.fillAll (juce::Colours::black);
            g.setColour (juce::Colours::white);
            g.fillRect (100, 0, 100, 100);
        }

        PressCounter left, right;
    };
}

TEST (GuiHelpers, InputThroughThePeerReachesTheChildUnderThePointer)
{
    TwoChildren window;
    testing_helpers::DesktopWindow desktop (window);

    // At (150, 40) the press lands on the right child, which starts at x = 100, so it sees (50,
    // 40).
    testing_helpers::mouse::click (window, { 150, 40 }, testing_helpers::mouse::Button::right);
    testing_helpers::mouse::click (window, { 20, 30 });
    // (120, 10) lies in the right child, so only its wheel total should change.
    testing_helpers::mouse::wheel (window, { 120, 10 }, 0.5f);

    EXPECT_EQ (window.left.presses, 1);
    EXPECT_EQ (window.left.lastPosition, juce::Point<int> (20, 30));
    EXPECT_FALSE (window.left.lastWasRight);
    EXPECT_EQ (window.right.presses, 1);
    EXPECT_EQ (window.right.lastPosition, juce::Point<int> (50, 40));
    EXPECT_TRUE (window.right.lastWasRight);
    EXPECT_FLOAT_EQ (window.right.wheelDeltaY, 0.5f);
}

TEST (GuiHelpers, SnapshotsCompareWithinTheirTolerance)
{
    TwoChildren window;
    const auto image = testing_helpers::snapshot::render (window);

    ASSERT_EQ (image.getWidth(), 200);
    // Opaque black in the left half and opaque white in the right.
    EXPECT_EQ (image.getPixelAt (10, 10).getARGB(), 0xff000000u);
    EXPECT_EQ (image.getPixelAt (150, 10).getARGB(), 0xffffffffu);

    // A PNG round trip keeps the pixels exactly; a changed corner beyond the
    // tolerance is found and drawn in red in the difference image.
    const testing_helpers::ScratchFolder scratch;
    const auto file = scratch.getChildFile ("round-trip.png");
    ASSERT_TRUE (testing_helpers::snapshot::writePng (image, file));
    const auto reloaded = juce::ImageFileFormat::loadFrom (file).convertedToFormat (juce::Image::ARGB);

    const auto same = testing_helpers::snapshot::compare (reloaded, image, 0);
    EXPECT_TRUE (same.sameSize);
    EXPECT_EQ (same.differingPixels, 0);

    auto changed = image.createCopy();
    // This corner differs from black only by 10 in red, within the tolerance of 10, so its 200
    // pixels are not counted.
    changed.clear ({ 0, 0, 20, 10 }, juce::Colour (0xff0a0000));
    // This 20 by 10 corner sits in the white half; turning it red changes green and blue by 255.
    // It accounts for all 200 differing pixels and for the largest difference.
    changed.clear ({ 180, 90, 20, 10 }, juce::Colours::red);
    const auto slight = testing_helpers::snapshot::compare (changed, image, 10);
    EXPECT_EQ (slight.differingPixels, 200) << "a change of 10 is within a tolerance of 10";
    EXPECT_EQ (slight.largestDifference, 255);
    // A pixel beyond the tolerance is drawn pure red, while the corner within tolerance has no red
    // in the difference image.
    EXPECT_EQ (slight.difference.getPixelAt (190, 95).getARGB(), 0xffff0000u);
    EXPECT_EQ (slight.difference.getPixelAt (5, 5).getARGB() & 0x00ff0000u, 0u);
}
