// The preset name plate of the preset bar: its painting (plate, marker, font
// fitting, one line or wrapped), its click on any button, and its setters.

#include "PaintProbes.h"
#include "editor/presets/ClickablePresetLabel.h"
#include "helpers/DesktopWindow.h"
#include "helpers/Mouse.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
    using testing_helpers::GlyphRecorder;

    // Filled behind the label before painting, so the translucent plate and the half-covered edge
    // pixels blend with one known colour that the expected greys below are worked out from.
    const juce::Colour kBehind { 0xff808080 };
    // The glyph colours are compared exactly, so the marker and the name must be drawn in
    // precisely these colours.
    const juce::Colour kMarkerWhite { 0xffffffff };
    const juce::Colour kNameGrey { 0xffe0e0e0 };

    // At Medium size this fits at 12 unmarked and at 11.5 marked.
    const juce::String kMidName ("Quite A Long Preset Name For A Small Plate");

    // Too wide for any of the three plates even at 10.
    const juce::String kLongName (kMidName + " " + kMidName);

    // The label as the bar lays it out at a window size: its size and font.
    struct BarSize
    {
        // Only used as the SCOPED_TRACE text when one case is run on every plate.
        const char* name;
        int width;
        float fontHeight;
    };

    // Each font height is the starting height before fitting. Large does not fall on whole half
    // steps towards 10: 17.333334 less 15 steps of 0.5 gives 9.833334, the height the fitting
    // cases expect there.
    const BarSize kSmall { "Small", 120, 10.0f };
    const BarSize kMedium { "Medium", 238, 13.0f };
    const BarSize kLarge { "Large", 329, 17.333334f };

    // The height is always 28, the same as the label's bounds in BarStandIn.
    void layOut (ClickablePresetLabel& label, const BarSize& size)
    {
        label.setSize (size.width, 28);
        label.setFont (compat::plainFont (size.fontHeight));
    }

    // Calls paint directly on a recorder over a transparent image, so only the label's own drawing
    // is caught; the result lists glyphs in drawing order with their colour, font height and
    // position.
    std::vector<GlyphRecorder::Glyph> paintGlyphs (ClickablePresetLabel& label)
    {
        juce::Image image (juce::Image::ARGB, label.getWidth(), label.getHeight(), true);
        GlyphRecorder recorder (image);
        juce::Graphics g (recorder);
        label.paint (g);
        return recorder.glyphs;
    }

    // The glyphs that show ink: TextLayout may hand blanks to the renderer.
    std::vector<GlyphRecorder::Glyph> inked (const std::vector<GlyphRecorder::Glyph>& glyphs)
    {
        std::vector<GlyphRecorder::Glyph> result;

        for (const auto& glyph : glyphs)
        {
            // The blank glyph is looked up in a font of this glyph's own height, since fitting can
            // paint at heights other than the stored font's.
            if (glyph.number != testing_helpers::blankGlyphOf (compat::plainFont (glyph.fontHeight)))
                result.push_back (glyph);
        }

        return result;
    }

    std::vector<int> numbersOf (const std::vector<GlyphRecorder::Glyph>& glyphs)
    {
        std::vector<int> numbers;

        for (const auto& glyph : glyphs)
            numbers.push_back (glyph.number);

        return numbers;
    }

    // A set, so text drawn on one line gives exactly one distinct baseline and wrapped text gives
    // more.
    std::set<float> baselinesOf (const std::vector<GlyphRecorder::Glyph>& glyphs)
    {
        std::set<float> baselines;

        for (const auto& glyph : glyphs)
            baselines.insert (glyph.y);

        return baselines;
    }

    // The green channel stands for the whole grey, because isGrey first checks that red, green and
    // blue are equal.
    int channel (juce::Colour c)
    {
        return c.getGreen();
    }

    // A grey of value v in every channel: the plate's colours are all greys.
    ::testing::AssertionResult isGrey (juce::Colour actual, double expected, double tolerance = 2.5)
    {
        // A pass needs full opacity, three equal channels and a value within the tolerance; the
        // default 2.5 allows for antialiasing and blending rounding.
        if (actual.getAlpha() == 255 && actual.getRed() == actual.getGreen() && actual.getGreen() == actual.getBlue()
            && std::abs (channel (actual) - expected) <= tolerance)
            return ::testing::AssertionSuccess();

        return ::testing::AssertionFailure()
               << "pixel " << actual.toDisplayString (true) << ", expected grey " << expected;
    }

    // A parent of the bar's size that puts the label at the Medium bounds, x 68 to 306 and y 13 to
    // 41. A click at (100, 20) lands on the label; one at (30, 20) lands left of it.
    struct BarStandIn final : public juce::Component
    {
        BarStandIn()
        {
            setSize (450, 54);
            addAndMakeVisible (label);
            label.setBounds (68, 13, 238, 28);
        }

        ClickablePresetLabel label;
    };
}

TEST (ClickablePresetLabel, StartsWithTheDashesInThePlainFourteenPixelFont)
{
    ClickablePresetLabel label;

    // A fresh label shows "--", is unmarked and uses a plain 14-pixel font; it has no click
    // handler, is not opaque and takes no keyboard focus.
    EXPECT_EQ (label.getText(), "--");
    EXPECT_FALSE (label.isDirty());
    EXPECT_FLOAT_EQ (label.getFont().getHeight(), 14.0f);
    EXPECT_FALSE (label.getFont().isBold());
    EXPECT_FALSE (label.onClick);
    EXPECT_FALSE (label.isOpaque());
    EXPECT_FALSE (label.getWantsKeyboardFocus());
}

TEST (ClickablePresetLabel, PaintsARoundedPlateWithADarkInnerAndALightOuterLine)
{
    ClickablePresetLabel label;
    layOut (label, kMedium);
    label.setText ("Mild Drive");

    juce::Image image (juce::Image::ARGB, 238, 28, true);
    {
        juce::Graphics g (image);
        g.fillAll (kBehind);
        // paintEntireComponent runs the label's paint over the filled image, the same way a window
        // would draw it.
        label.paintEntireComponent (g, false);
    }

    // Every expected grey is derived from this single channel value of the colour behind.
    const double behind = channel (kBehind);
    const double outerHalf = (behind + 0x70) / 2.0; // outer line, half a pixel over what is behind
    const double bothLines = (0x05 + 0x70) / 2.0; // inner line, then half of the outer one
    const double plate = 0x0a * 0.8 + behind * 0.2; // 0xcc0a0a0a over what is behind

    struct Pixel
    {
        int x, y;
        double grey;
    };

    // Across the middle of the long sides and the short ends, clear of the
    // corners and of the text.
    const Pixel pixels[] = {
        { 119, 0, outerHalf },  { 119, 1, bothLines },  { 119, 2, plate },      { 119, 27, outerHalf },
        { 119, 26, bothLines }, { 119, 25, plate },     { 0, 14, outerHalf },   { 1, 14, bothLines },
        { 2, 14, plate },       { 237, 14, outerHalf }, { 236, 14, bothLines }, { 235, 14, plate },
    };

    // Each sample must be an opaque grey within 2.5 of its expected value, which checks the line
    // order: outer line on the edge, both lines one pixel in, plate two pixels in.
    for (const auto& p : pixels)
        EXPECT_TRUE (isGrey (image.getPixelAt (p.x, p.y), p.grey)) << "at " << p.x << ", " << p.y;

    // The text is light grey on the plate, centred.
    int lightPixels = 0;

    // The scan stays three pixels inside every edge, so only the plate and the text are counted.
    for (int y = 3; y < 25; ++y)
        for (int x = 3; x < 235; ++x)
            if (channel (image.getPixelAt (x, y)) > 0xc0)
                ++lightPixels;

    // More than 30 pixels above 0xc0 can only come from the light name, because the plate and the
    // lines are darker.
    EXPECT_GT (lightPixels, 30);
    // Six pixels from the left end is still bare plate, because the short name sits in the middle.
    EXPECT_TRUE (isGrey (image.getPixelAt (6, 14), plate)) << "the name is centred, far from the left end";
}

TEST (ClickablePresetLabel, MarksUnsavedChangesWithAWhiteStarBeforeTheLightGreyName)
{
    ClickablePresetLabel label;
    layOut (label, kMedium);
    label.setText ("Mild Drive");
    // 13 is Medium's font height; "Mild Drive" fits without shrinking, so its glyphs match this
    // font.
    const auto font = compat::plainFont (13.0f);

    const auto clean = inked (paintGlyphs (label));
    ASSERT_FALSE (clean.empty());
    EXPECT_EQ (numbersOf (clean), testing_helpers::visibleGlyphsOf (font, "Mild Drive"));

    for (const auto& glyph : clean)
        EXPECT_EQ (glyph.colour, kNameGrey);

    label.setDirty (true);
    const auto marked = inked (paintGlyphs (label));
    // Marking adds exactly one inked glyph, the star; the space after it is blank and is filtered
    // out.
    ASSERT_EQ (marked.size(), clean.size() + 1);
    EXPECT_EQ (numbersOf (marked), testing_helpers::visibleGlyphsOf (font, "* Mild Drive"));
    EXPECT_EQ (marked.front().colour, kMarkerWhite);

    for (size_t i = 1; i < marked.size(); ++i)
        EXPECT_EQ (marked[i].colour, kNameGrey);

    // The marker comes first on the line, the name after it, all in one font.
    EXPECT_LT (marked.front().x, marked[1].x);
    // The star and the name share one baseline, so the marker is drawn on the same line.
    EXPECT_EQ (baselinesOf (marked).size(), 1u);

    for (const auto& glyph : marked)
        EXPECT_FLOAT_EQ (glyph.fontHeight, 13.0f);
}

TEST (ClickablePresetLabel, ShrinksTheFontInHalfPixelStepsWhileAboveTen)
{
    struct Case
    {
        const char* what;
        BarSize size;
        juce::String text;
        bool dirty;
        float expectedHeight; // 0: somewhere between, checked by the fitting rule
    };

    const Case cases[] = {
        { "a short name keeps the font", kMedium, "Mild Drive", false, 13.0f },
        { "a name that cannot fit stops at 10, never 9.5", kMedium, kLongName, false, 10.0f },
        { "the same while marked", kMedium, kLongName, true, 10.0f },
        { "from 17.333334 the last step ends below 10", kLarge, kLongName, false, 9.833334f },
        { "no step from exactly 10", kSmall, kLongName, false, 10.0f },
        { "a longer name fits at a height in between", kMedium, kMidName, false, 0.0f },
        { "the marker counts in the width", kMedium, kMidName, true, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ClickablePresetLabel label;
        layOut (label, c.size);
        label.setText (c.text);
        label.setDirty (c.dirty);

        const auto glyphs = inked (paintGlyphs (label));
        ASSERT_FALSE (glyphs.empty());
        // The first glyph's height is taken as the fitted height, and every other glyph must match
        // it: one font for the whole line.
        const float height = glyphs.front().fontHeight;

        for (const auto& glyph : glyphs)
            EXPECT_FLOAT_EQ (glyph.fontHeight, height);

        // Cases with a fixed height stop here; a zero instead checks the fitting rule below.
        if (c.expectedHeight > 0.0f)
        {
            EXPECT_FLOAT_EQ (height, c.expectedHeight);
            continue;
        }

        // Whole half-pixel steps down from the starting height, to the first
        // height at which the shown text fits into the plate less 8 pixels.
        const auto shown = c.dirty ? "* " + c.text : c.text;
        // The text must fit the plate less four pixels on each side, for example 238 - 8 = 230 at
        // Medium.
        const auto maxWidth = static_cast<float> (c.size.width - 8);
        // The number of half steps taken, for example from 13 down to 11.5 gives 3; it must come
        // out a whole number.
        const float steps = (c.size.fontHeight - height) / 0.5f;
        EXPECT_GT (height, 10.0f);
        EXPECT_LT (height, c.size.fontHeight);
        EXPECT_FLOAT_EQ (steps, std::round (steps));
        EXPECT_LE (compat::stringBounds (compat::plainFont (height), shown).getWidth(), maxWidth);
        // The text must overflow at one step higher, so the fitted height is the first one that
        // fits, not simply any that fits.
        EXPECT_GT (compat::stringBounds (compat::plainFont (height + 0.5f), shown).getWidth(), maxWidth);
    }

    // The name in the unmarked fit is drawn larger than while marked.
    ClickablePresetLabel label;
    layOut (label, kMedium);
    label.setText (kMidName);
    // The height the unmarked name is painted at; the star takes width, so the marked name must
    // fit at a smaller height.
    const float unmarked = paintGlyphs (label).front().fontHeight;
    label.setDirty (true);
    EXPECT_LT (paintGlyphs (label).front().fontHeight, unmarked);
    EXPECT_FLOAT_EQ (label.getFont().getHeight(), 13.0f) << "painting leaves the stored font alone";
}

TEST (ClickablePresetLabel, ATooLongNameStaysOnOneLineCutWithAnEllipsisAndItsMarkerAlwaysShows)
{
    // Too long even squeezed to the framework's narrowest, on every plate.
    const auto name = kLongName + " " + kLongName;
    // Glyph numbers are taken from a 10-pixel font; the comparisons below assume fitting does not
    // change which glyph each character maps to.
    const auto smallest = compat::plainFont (10.0f);
    const auto dot = testing_helpers::visibleGlyphsOf (smallest, ".").front();
    const auto star = testing_helpers::visibleGlyphsOf (smallest, "*").front();
    const auto nameGlyphs = testing_helpers::visibleGlyphsOf (smallest, name);

    // Each plate is painted clean and then marked, on the same label.
    for (const auto* size : { &kSmall, &kMedium, &kLarge })
    {
        SCOPED_TRACE (size->name);
        ClickablePresetLabel label;
        layOut (label, *size);
        label.setText (name);

        for (const bool marked : { false, true })
        {
            SCOPED_TRACE (marked ? "marked" : "clean");
            label.setDirty (marked);
            const auto glyphs = inked (paintGlyphs (label));
            ASSERT_GT (glyphs.size(), 4u);
            EXPECT_EQ (baselinesOf (glyphs).size(), 1u) << "one line";

            // The marker first, in white, then as much of the name as fits,
            // then the three dots of the cut.
            auto numbers = numbersOf (glyphs);
            // When marked, the name starts after the star, because the blank space was filtered
            // out.
            const auto nameStart = marked ? 1u : 0u;

            if (marked)
            {
                EXPECT_EQ (numbers.front(), star);
                EXPECT_EQ (glyphs.front().colour, kMarkerWhite);
            }

            ASSERT_GT (numbers.size(), nameStart + 3);
            // A cut line always ends with exactly three dot glyphs.
            EXPECT_EQ (std::vector<int> (numbers.end() - 3, numbers.end()), std::vector<int> (3, dot));
            // What lies between the marker and the dots must be the name's leading glyphs, in
            // order, and fewer than the full name.
            const std::vector<int> shown (numbers.begin() + static_cast<long> (nameStart), numbers.end() - 3);
            ASSERT_LT (shown.size(), nameGlyphs.size());
            EXPECT_EQ (shown,
                       std::vector<int> (nameGlyphs.begin(), nameGlyphs.begin() + static_cast<long> (shown.size())));
            EXPECT_GE (shown.size(), 20u) << "the plate is filled";

            for (size_t i = nameStart; i < glyphs.size(); ++i)
                EXPECT_EQ (glyphs[i].colour, kNameGrey) << i;

            // The smallest height that fitting reaches from this plate's font.
            for (const auto& glyph : glyphs)
            {
                // Heights stay in (9.5, 10]: 10 for Small and Medium, 9.833334 for Large.
                EXPECT_LE (glyph.fontHeight, 10.0f);
                EXPECT_GT (glyph.fontHeight, 9.5f);
                // Every glyph stays within the four-pixel inset on both sides, which matches the
                // width-less-8 fitting rule.
                EXPECT_GE (glyph.x, 4.0f);
                EXPECT_LT (glyph.x, static_cast<float> (size->width - 4));
            }
        }
    }
}

TEST (ClickablePresetLabel, EveryPressCallsOnClickWhateverTheButtonOrModifiers)
{
    using testing_helpers::mouse::Button;

    struct Case
    {
        const char* what;
        Button button;
        juce::ModifierKeys keys;
    };

    const Case cases[] = {
        { "left", Button::left, {} },
        { "right", Button::right, {} },
        { "middle", Button::middle, {} },
        { "left with shift", Button::left, juce::ModifierKeys::shiftModifier },
        { "right with ctrl and alt", Button::right,
          juce::ModifierKeys (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier) },
    };

    BarStandIn bar;
    // The window puts the bar on the desktop, so the mouse helpers deliver real mouse events to
    // the label inside it.
    testing_helpers::DesktopWindow window (bar);
    int clicks = 0;
    bar.label.onClick = [&clicks] { ++clicks; };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Reset for each case, so every single click must produce exactly one call.
        clicks = 0;
        testing_helpers::mouse::click (bar, { 100, 20 }, c.button, c.keys);
        EXPECT_EQ (clicks, 1);
    }

    clicks = 0;
    testing_helpers::mouse::doubleClick (bar, { 100, 20 });
    // A double click is two presses, and each press calls onClick once.
    EXPECT_EQ (clicks, 2) << "each press of a double click";

    clicks = 0;
    testing_helpers::mouse::click (bar, { 30, 20 });
    // x 30 is left of the label's left edge at 68, so the label gets no press.
    EXPECT_EQ (clicks, 0) << "a press beside the label";

    bar.label.onClick = nullptr;
    // No expectation follows; the test only requires that a press with no handler set goes through
    // without failing.
    testing_helpers::mouse::click (bar, { 100, 20 }); // an unset onClick is skipped
}

TEST (ClickablePresetLabel, SettersStoreAndRepaintEvenWhenNothingChanges)
{
    ClickablePresetLabel label;
    label.setSize (238, 28);
    label.setVisible (true);
    // Counts repaints of the whole label separately from repaints of part of it.
    testing_helpers::RepaintProbe repaints (label);

    EXPECT_EQ (repaints.whole, 0);

    // Each setter is given the value the label already holds, and each one still repaints: three
    // in total.
    label.setText ("--");
    label.setFont (label.getFont());
    label.setDirty (false);
    EXPECT_EQ (repaints.whole, 3);

    label.setText ("Full Brakka");
    label.setFont (compat::plainFont (17.333334f));
    label.setDirty (true);
    EXPECT_EQ (repaints.whole, 6);
    // Every repaint so far covered the whole label; none repainted only part of it.
    EXPECT_EQ (repaints.partial, 0);

    EXPECT_EQ (label.getText(), "Full Brakka");
    EXPECT_FLOAT_EQ (label.getFont().getHeight(), 17.333334f);
    EXPECT_TRUE (label.isDirty());
}
