// The sprite controls: which frame each one draws, where the frame lands, and
// what clicks sent through a real window do to them.

#include "editor/controls/SpriteDrawing.h"
#include "editor/controls/SpriteFootswitch.h"
#include "editor/controls/SpriteKnob.h"
#include "editor/controls/SpriteLED.h"
#include "editor/controls/SpriteSelector.h"
#include "editor/controls/SpriteToggle.h"
#include "helpers/DesktopWindow.h"
#include "helpers/Mouse.h"
#include "helpers/Snapshot.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    using testing_helpers::mouse::Button;
    namespace mouse = testing_helpers::mouse;

    // A distinct opaque colour for every frame number.
    juce::Colour colourOfFrame (int frame)
    {
        // Red rises by 3 and green falls by 1 with each frame, so colours stay distinct and in
        // byte range for frames 0 to 63, the most these tests use; frame 1 gives (43, 199, 2),
        // frame 63 gives (229, 137, 126).
        return juce::Colour (static_cast<juce::uint8> (40 + frame * 3), static_cast<juce::uint8> (200 - frame),
                             static_cast<juce::uint8> (frame * 2), static_cast<juce::uint8> (255));
    }

    // Small solid frames: a frame is stretched over the whole body anyway.
    std::vector<juce::Image> solidFrames (int count)
    {
        // A count of 0 gives an empty vector, which the tests use to check the frame index of -1
        // and the transparent result.
        std::vector<juce::Image> frames;
        for (int i = 0; i < count; ++i)
        {
            // The image is created uncleared, so the fill over its whole bounds is what sets every
            // pixel.
            juce::Image frame (juce::Image::ARGB, 9, 9, false);
            frame.clear (frame.getBounds(), colourOfFrame (i));
            frames.push_back (frame);
        }
        return frames;
    }

    // The editor's stand-in: a Medium window with the Drive knob's and the
    // diode selector's bounds, and the LED over a press counter.
    struct PedalStandIn final : public juce::Component
    {
        // The LED is added after the press counter with the same bounds, so it lies on top of it
        // in the z-order; the SpriteLED test relies on this to check that clicks pass through.
        PedalStandIn()
        {
            addAndMakeVisible (knob);
            addAndMakeVisible (selector);
            addAndMakeVisible (toggle);
            addAndMakeVisible (footswitch);
            addAndMakeVisible (beneathLed);
            addAndMakeVisible (led);
            setSize (450, 780);
            knob.setBounds (13, 220, 145, 135);
            selector.setBounds (47, 381, 78, 73);
            toggle.setBounds (342, 386, 45, 62);
            footswitch.setBounds (164, 557, 123, 114);
            beneathLed.setBounds (192, 479, 67, 62);
            led.setBounds (192, 479, 67, 62);
        }

        // Counts only presses, so a single click through the LED shows up as exactly one.
        struct PressCounter final : public juce::Component
        {
            void mouseDown (const juce::MouseEvent&) override { ++presses; }
            int presses = 0;
        };

        SpriteKnob knob;
        SpriteSelector selector;
        SpriteToggle toggle;
        SpriteFootswitch footswitch;
        PressCounter beneathLed;
        SpriteLED led;
    };

    // The child's bounds are in its parent's coordinates, so the image must be a render of the
    // parent: for the knob at (13, 220, 145, 135) this reads pixel (85, 287).
    juce::Colour pixelAtCentreOf (const juce::Image& image, const juce::Component& child)
    {
        const auto centre = child.getBounds().getCentre();
        return image.getPixelAt (centre.x, centre.y);
    }
}

TEST (SpriteKnob, ChoosesTheFrameOfItsValueAndDrawsIt)
{
    struct Case
    {
        int frames;
        double value;
        int expectedFrame;
    };

    // The expected frame is value × (frames − 1) rounded, with halves going up: 0.5 × 63 = 31.5
    // gives 32, 0.25 × 30 = 7.5 gives 8. One frame always gives 0, and no frames give -1.
    const Case cases[] { { 64, 0.0, 0 }, { 64, 1.0, 63 }, { 64, 0.5, 32 }, // 31.5 goes up
                         { 31, 0.0, 0 }, { 31, 0.5, 15 }, { 31, 1.0, 30 }, { 31, 0.25, 8 }, // 7.5 goes up
                         { 1, 0.0, 0 },  { 1, 1.0, 0 },   { 0, 0.5, -1 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.frames << " frames at " << c.value);
        PedalStandIn pedal;
        const auto frames = solidFrames (c.frames);
        pedal.knob.setFrames (&frames);
        pedal.knob.setValue (c.value, juce::dontSendNotification);

        EXPECT_EQ (pedal.knob.frameIndex(), c.expectedFrame);

        const auto image = testing_helpers::snapshot::render (pedal);
        const auto expected = c.expectedFrame < 0 ? juce::Colours::transparentBlack : colourOfFrame (c.expectedFrame);
        EXPECT_EQ (pixelAtCentreOf (image, pedal.knob).getARGB(), expected.getARGB());
    }
}

TEST (SpriteKnob, IsASliderWithTheRotarySettingsOfThePedal)
{
    SpriteKnob knob;
    EXPECT_EQ (knob.getSliderStyle(), juce::Slider::RotaryVerticalDrag);
    EXPECT_EQ (knob.getTextBoxPosition(), juce::Slider::NoTextBox);
    // -135° to +135° around straight up, as JUCE takes them (positive angles).
    const auto twoPi = juce::MathConstants<float>::twoPi;
    // 2.3561945 is 135° in radians; adding 2π to both ends keeps them positive with the end above
    // the start: about 3.93 to 8.64.
    EXPECT_FLOAT_EQ (knob.getRotaryParameters().startAngleRadians, -2.3561945f + twoPi);
    EXPECT_FLOAT_EQ (knob.getRotaryParameters().endAngleRadians, 2.3561945f + twoPi);
    EXPECT_TRUE (knob.getRotaryParameters().stopAtEnd);
    EXPECT_EQ (knob.getMinimum(), 0.0);
    EXPECT_EQ (knob.getMaximum(), 1.0);
    EXPECT_EQ (knob.getInterval(), 0.0);

    // A range too narrow to turn through shows the first frame.
    const auto frames = solidFrames (5);
    knob.setFrames (&frames);
    // With an interval of 0, the knob is set to the top of this tiny range, yet it is still
    // expected to show frame 0.
    knob.setRange (0.0, 0.00005, 0.0);
    knob.setValue (0.00005);
    EXPECT_EQ (knob.frameIndex(), 0);
}

TEST (SpriteDrawing, AFrameCoversTheBodyAndShowsThroughTheControlOnly)
{
    // Each pixel of this 450 × 726 frame tells where in the body it lies.
    juce::Image frame (juce::Image::ARGB, 450, 726, false);
    // Red holds x's low byte and green y's low byte; blue holds x's high bits in its low nibble
    // and y's in its high nibble. Every position in the frame therefore has its own colour: (300,
    // 260) gives (44, 4, 17). Full alpha lets getARGB compare exactly.
    for (int y = 0; y < frame.getHeight(); ++y)
        for (int x = 0; x < frame.getWidth(); ++x)
            frame.setPixelAt (x, y,
                              juce::Colour (static_cast<juce::uint8> (x & 0xff), static_cast<juce::uint8> (y & 0xff),
                                            static_cast<juce::uint8> ((x >> 8) | ((y >> 8) << 4)),
                                            static_cast<juce::uint8> (255)));
    const std::vector<juce::Image> frames { frame };

    PedalStandIn pedal;
    pedal.knob.setFrames (&frames);

    // The knob at (13, 220) in a Medium window draws the frame into
    // (-13, -166, 450, 726) of its own coordinates, unscaled.
    const auto knobImage = testing_helpers::snapshot::render (pedal.knob);
    // These are the knob's two corners and a point near its top edge. The body is the bottom 726
    // rows of the 780-row window, starting at row 54, so the knob's row 0 is the frame's row 220 −
    // 54 = 166.
    for (const auto p : { juce::Point<int> (0, 0), juce::Point<int> (144, 134), juce::Point<int> (70, 3) })
        EXPECT_EQ (knobImage.getPixelAt (p.x, p.y).getARGB(), frame.getPixelAt (13 + p.x, 166 + p.y).getARGB())
            << p.toString();

    // Outside the control nothing of the frame shows.
    const auto whole = testing_helpers::snapshot::render (pedal);
    // Column 12 lies just left of the knob, column 158 (13 + 145) just right of it, and row 219
    // just above it.
    EXPECT_EQ (whole.getPixelAt (12, 300).getARGB(), 0u);
    EXPECT_EQ (whole.getPixelAt (158, 300).getARGB(), 0u);
    EXPECT_EQ (whole.getPixelAt (20, 219).getARGB(), 0u);

    // Without a parent there is no body to draw into.
    SpriteKnob orphan;
    orphan.setFrames (&frames);
    orphan.setSize (145, 135);
    const auto orphanImage = testing_helpers::snapshot::render (orphan);
    EXPECT_EQ (orphanImage.getPixelAt (70, 70).getARGB(), 0u);
}

TEST (SpriteSelector, ShowsItsPositionWithinItsFramesAndClampsWhatItIsGiven)
{
    struct Case
    {
        int frames, setTo, expectedIndex, expectedFrame;
    };

    // The index is clamped apart from the frame count: 7 gives 2, -1 gives 0, and with two frames
    // index 2 still holds while the frame clamps to the last, 1.
    for (const auto c : { Case { 3, 1, 1, 1 }, Case { 3, 7, 2, 2 }, Case { 3, -1, 0, 0 }, Case { 2, 2, 2, 1 },
                          Case { 5, 2, 2, 2 }, Case { 0, 2, 2, -1 } })
    {
        SCOPED_TRACE (testing::Message() << c.frames << " frames, set to " << c.setTo);
        PedalStandIn pedal;
        const auto frames = solidFrames (c.frames);
        pedal.selector.setFrames (&frames);
        int callbacks = 0;
        // setIndex is expected never to call back, whatever it clamps.
        pedal.selector.onChange = [&callbacks] (int) { ++callbacks; };

        pedal.selector.setIndex (c.setTo);

        EXPECT_EQ (pedal.selector.getIndex(), c.expectedIndex);
        EXPECT_EQ (pedal.selector.frameIndex(), c.expectedFrame);
        EXPECT_EQ (callbacks, 0);

        const auto image = testing_helpers::snapshot::render (pedal);
        const auto expected = c.expectedFrame < 0 ? juce::Colours::transparentBlack : colourOfFrame (c.expectedFrame);
        EXPECT_EQ (pixelAtCentreOf (image, pedal.selector).getARGB(), expected.getARGB());
    }
}

TEST (SpriteSelector, AClickTurnsItOnePositionAndAPopupClickOneBack)
{
    struct Case
    {
        const char* what;
        int numOptions, start;
        Button button;
        juce::ModifierKeys keys;
        int expected;
        std::vector<int> callbacks;
    };

    // Left and middle clicks step forward, while right and control-left clicks step back, wrapping
    // around the number of options: from 2 of 3, forward gives (2 + 1) mod 3 = 0. With one option,
    // nothing changes and nothing calls back.
    const Case cases[] {
        { "left click wraps from the last position", 3, 2, Button::left, {}, 0, { 0 } },
        { "left click moves on", 3, 0, Button::left, {}, 1, { 1 } },
        { "right click wraps back from the first", 3, 0, Button::right, {}, 2, { 2 } },
        { "control click goes back", 3, 1, Button::left, juce::ModifierKeys::ctrlModifier, 0, { 0 } },
        { "middle click moves on", 3, 1, Button::middle, {}, 2, { 2 } },
        { "one position never changes", 1, 0, Button::left, {}, 0, {} },
    };

    PedalStandIn pedal;
    // The window stays open across the cases, so each case resets the option count, the index and
    // the callback before it clicks.
    testing_helpers::DesktopWindow window (pedal);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        pedal.selector.setNumOptions (c.numOptions);
        pedal.selector.setIndex (c.start);
        std::vector<int> callbacks;
        pedal.selector.onChange = [&callbacks] (int index) { callbacks.push_back (index); };

        mouse::click (pedal, mouse::centreOf (pedal, pedal.selector), c.button, c.keys);

        EXPECT_EQ (pedal.selector.getIndex(), c.expected);
        EXPECT_EQ (callbacks, c.callbacks);
    }
}

TEST (SpriteToggle, EveryPressWithAnyButtonFlipsItAndCallsBack)
{
    PedalStandIn pedal;
    testing_helpers::DesktopWindow window (pedal);
    const auto frames = solidFrames (2);

    // The footswitch is run through the same sequence as the toggle, reached through its
    // SpriteToggle base.
    for (SpriteToggle* toggle : { &pedal.toggle, static_cast<SpriteToggle*> (&pedal.footswitch) })
    {
        toggle->setFrames (&frames);
        std::vector<bool> callbacks;
        toggle->onChange = [&callbacks] (bool on) { callbacks.push_back (on); };
        const auto centre = mouse::centreOf (pedal, *toggle);

        EXPECT_EQ (toggle->frameIndex(), 0);
        mouse::click (pedal, centre);
        EXPECT_TRUE (toggle->getState());
        EXPECT_EQ (toggle->frameIndex(), 1);
        EXPECT_EQ (pixelAtCentreOf (testing_helpers::snapshot::render (pedal), *toggle).getARGB(),
                   colourOfFrame (1).getARGB());

        mouse::click (pedal, centre, Button::right);
        EXPECT_FALSE (toggle->getState());

        // Each press of the double click flips the state once, so the callbacks so far run true,
        // false, true, false.
        mouse::doubleClick (pedal, centre); // two presses: on, then off again
        EXPECT_FALSE (toggle->getState());
        EXPECT_EQ (callbacks, (std::vector<bool> { true, false, true, false }));

        // Setting the state shows it without calling back.
        toggle->setState (true);
        EXPECT_EQ (callbacks.size(), 4u);
        // Leaves this control off at the end of its round.
        toggle->setState (false);
    }

    // One frame serves both states.
    const auto single = solidFrames (1);
    // With a single frame, both states show frame 0.
    pedal.toggle.setFrames (&single);
    pedal.toggle.setState (true);
    EXPECT_EQ (pedal.toggle.frameIndex(), 0);
}

TEST (SpriteLED, ShowsItsStateAndLetsClicksThroughToWhatLiesBeneath)
{
    PedalStandIn pedal;
    testing_helpers::DesktopWindow window (pedal);
    const auto frames = solidFrames (2);
    pedal.led.setFrames (&frames);

    // Frame 1 shows the on state and frame 0 the off state.
    pedal.led.setState (true);
    EXPECT_EQ (pedal.led.frameIndex(), 1);
    EXPECT_EQ (pixelAtCentreOf (testing_helpers::snapshot::render (pedal), pedal.led).getARGB(),
               colourOfFrame (1).getARGB());
    pedal.led.setState (false);
    EXPECT_EQ (pedal.led.frameIndex(), 0);

    // The click lands on the LED's centre but reaches the counter beneath it.
    mouse::click (pedal, mouse::centreOf (pedal, pedal.led));
    EXPECT_EQ (pedal.beneathLed.presses, 1);
}
