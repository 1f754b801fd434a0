// The preset bar's look: button bodies and text, the gear menu's rows and
// background, and the tooltip's box, measured in the pixels they draw.

#include "editor/HelpText.h"
#include "editor/JuceCompat.h"
#include "editor/PresetBarLookAndFeel.h"
#include "editor/presets/PaintProbes.h"
#include "helpers/Snapshot.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace
{
    // The same UTF-8 text the editor's gear button carries (its editor test checks those bytes),
    // so the look can be tested with and without the gear's component ID.
    const juce::String kGear { juce::CharPointer_UTF8 ("\xe2\x9a\x99") };

    // Each drawing gets a fresh ARGB image cleared to transparent by the `true` argument, so a
    // pixel with alpha 0 afterwards is one the drawing never touched.
    juce::Image draw (int width, int height, const std::function<void (juce::Graphics&)>& drawing)
    {
        juce::Image image (juce::Image::ARGB, width, height, true);
        juce::Graphics g (image);
        drawing (g);
        return image;
    }

    bool sameImages (const juce::Image& a, const juce::Image& b)
    {
        // A tolerance of 0 demands exact equality: the images must be the same size and no pixel
        // may differ at all.
        return testing_helpers::snapshot::compare (a, b, 0).sameSize
               && testing_helpers::snapshot::compare (a, b, 0).differingPixels == 0;
    }

    // Within a few levels per channel: the rounding of partly covered pixels.
    bool near (juce::Colour a, juce::Colour b, int levels = 3)
    {
        // Alpha is compared too, so a colour that matches in RGB but differs in coverage by more
        // than `levels` fails; for example 0xff555555 against 0xff565454 passes with `levels` 1.
        return std::abs (a.getRed() - b.getRed()) <= levels && std::abs (a.getGreen() - b.getGreen()) <= levels
               && std::abs (a.getBlue() - b.getBlue()) <= levels && std::abs (a.getAlpha() - b.getAlpha()) <= levels;
    }

    // The columns where pixels of the given colour lie (at any coverage).
    juce::Range<int> columnsOf (const juce::Image& image, juce::uint32 rgb)
    {
        // `first` starts past the last column and `last` before the first, so both move only when
        // a pixel matches.
        int first = image.getWidth(), last = -1;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto pixel = image.getPixelAt (x, y);

                // Only pixels with alpha above 40 of 255 count, which skips the faintest edge
                // pixels; their alpha is set to full before the RGB is compared within 3 levels,
                // so how much of the pixel is covered does not matter.
                if (pixel.getAlpha() > 40 && near (pixel.withAlpha (1.0f), juce::Colour (0xff000000u | rgb)))
                {
                    first = std::min (first, x);
                    last = std::max (last, x);
                }
            }

        // The range is half-open: matches in columns 10 through 20 give {10, 21}, a length of 11.
        return { first, last + 1 };
    }

    // The rows where any pixel is drawn.
    juce::Range<int> inkRows (const juce::Image& image)
    {
        // Unlike `columnsOf`, any alpha above 0 counts, so even the faintest edge pixel widens the
        // range.
        int first = image.getHeight(), last = -1;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() > 0)
                {
                    first = std::min (first, y);
                    last = std::max (last, y);
                }

        return { first, last + 1 };
    }
}

// The button's own colour is passed as red and never shows up: each state has a fixed grey fill
// and the same outline.
TEST (PresetBarLookAndFeel, AButtonBodyIsFlatDarkerThanItsOutlineWhateverItsColour)
{
    struct Case
    {
        bool over, down;
        juce::uint32 fill;
    };

    PresetBarLookAndFeel lookAndFeel;
    juce::TextButton button ("Save");
    button.setSize (50, 28);

    // Pressed gives 0x444444 whether or not the mouse is over the button, so `down` takes
    // precedence over `over`; hovering alone gives 0x333333 and idle gives 0x222222.
    for (const auto c : { Case { false, false, 0xff222222 }, Case { true, false, 0xff333333 },
                          Case { false, true, 0xff444444 }, Case { true, true, 0xff444444 } })
    {
        SCOPED_TRACE (testing::Message() << "over " << c.over << ", down " << c.down);
        const auto image = draw (50, 28,
                                 [&] (juce::Graphics& g)
                                 { lookAndFeel.drawButtonBackground (g, button, juce::Colours::red, c.over, c.down); });

        // The centre and (2,2), two pixels in from the corner, must equal the fill exactly, so the
        // body has no gradient and its corner rounding does not reach (2,2).
        EXPECT_EQ (image.getPixelAt (25, 14).getARGB(), c.fill);
        EXPECT_EQ (image.getPixelAt (2, 2).getARGB(), c.fill);
        // The midpoints of all four edges must be within 1 level of 0x555555, so a one-pixel
        // outline lies on every edge in every state.
        for (const auto p : { juce::Point<int> (0, 14), juce::Point<int> (49, 14), juce::Point<int> (25, 0),
                              juce::Point<int> (25, 27) })
            EXPECT_TRUE (near (image.getPixelAt (p.x, p.y), juce::Colour (0xff555555), 1)) << p.toString();
    }
}

TEST (PresetBarLookAndFeel, ADisabledButtonLooksEnabledWithWhiteText)
{
    PresetBarLookAndFeel lookAndFeel;
    juce::TextButton enabled ("Delete"), disabled ("Delete");

    for (auto* button : { &enabled, &disabled })
    {
        // Both buttons use the look under test, since `render` draws a component through its own
        // look and feel.
        button->setLookAndFeel (&lookAndFeel);
        button->setSize (50, 28);
    }

    disabled.setEnabled (false);
    const auto image = testing_helpers::snapshot::render (enabled);
    // A disabled button must render pixel for pixel like an enabled one, with no dimming.
    EXPECT_TRUE (sameImages (image, testing_helpers::snapshot::render (disabled)));

    // The text is white: its brightest pixels are pure white, the rest grey.
    int whitePixels = 0;
    // Only the inside is scanned, two pixels in from every edge, which keeps the outline out.
    for (int y = 2; y < 26; ++y)
        for (int x = 2; x < 48; ++x)
        {
            const auto pixel = image.getPixelAt (x, y);
            // Red equal to blue on every pixel means that neither the text nor the body is tinted.
            EXPECT_EQ (pixel.getRed(), pixel.getBlue());
            // At least one pixel must be exactly opaque white, so the text colour itself is white
            // rather than a grey that only blends towards white.
            whitePixels += pixel.getARGB() == 0xffffffffu ? 1 : 0;
        }
    EXPECT_GT (whitePixels, 0);

    // Both buttons are detached from the look before the test ends, so none still refers to it
    // when it is destroyed.
    for (auto* button : { &enabled, &disabled })
        button->setLookAndFeel (nullptr);
}

TEST (PresetBarLookAndFeel, OnlyTheGearButtonGetsItsLargeRaisedGlyph)
{
    PresetBarLookAndFeel lookAndFeel;

    // The gear button is known by its component ID, not by its text.
    const auto textOf = [&lookAndFeel] (const juce::String& text, const juce::String& componentID)
    {
        // The button's size matches the 40x28 image, so its text is laid out in the same box as
        // the reference drawing.
        juce::TextButton button (text);
        button.setComponentID (componentID);
        button.setSize (40, 28);
        // Both `over` and `down` are passed as true; the comparisons below show that the text does
        // not depend on them.
        return draw (40, 28, [&] (juce::Graphics& g) { lookAndFeel.drawButtonText (g, button, true, true); });
    };

    const auto plainText = [] (const juce::String& text, float height, int top)
    {
        // The reference draws white text in a plain font of the given height, centred in a 40x28
        // box shifted down by `top`.
        return draw (40, 28,
                     [&] (juce::Graphics& g)
                     {
                         g.setColour (juce::Colours::white);
                         g.setFont (juce::Font (height));
                         g.drawText (text, juce::Rectangle<int> (0, top, 40, 28), juce::Justification::centred, true);
                     });
    };

    const juce::String gearID { PresetBarLookAndFeel::kGearButtonID };
    // The editor gives its gear button this ID, so the look and the editor have to agree on the
    // string.
    EXPECT_EQ (gearID, "gear");
    // With the gear ID, the glyph is drawn in a 21 px font one pixel higher than centred.
    EXPECT_TRUE (sameImages (textOf (kGear, gearID), plainText (kGear, 21.0f, -1)));
    // Without the ID, the same glyph is ordinary 11 px text at the centre; an ID that only
    // contains the word, and other text, are treated the same way.
    EXPECT_TRUE (sameImages (textOf (kGear, {}), plainText (kGear, 11.0f, 0)));
    EXPECT_TRUE (sameImages (textOf (kGear, "gear button"), plainText (kGear, 11.0f, 0)));
    EXPECT_TRUE (sameImages (textOf ("<", {}), plainText ("<", 11.0f, 0)));
    // The rows of ink confirm the size difference on their own: the gear's glyph spans more than 5
    // rows beyond the plain one.
    EXPECT_GT (inkRows (textOf (kGear, gearID)).getLength(), inkRows (textOf (kGear, {})).getLength() + 5);
}

TEST (PresetBarLookAndFeel, MenuRowsShowSeparatorsHighlightsTicksAndShortcuts)
{
    PresetBarLookAndFeel lookAndFeel;

    const auto row = [&lookAndFeel] (int width, bool separator, bool active, bool highlighted, bool ticked,
                                     bool subMenu, const juce::String& shortcut)
    {
        return draw (width, 22,
                     [&] (juce::Graphics& g)
                     {
                         // The row text is always "Medium", and the last two arguments, which in
                         // JUCE's signature are the icon and the text colour, are passed as null.
                         lookAndFeel.drawPopupMenuItem (g, { 0, 0, width, 22 }, separator, active, highlighted, ticked,
                                                        subMenu, "Medium", shortcut, nullptr, nullptr);
                     });
    };

    // A separator is one grey line across the middle, 8 pixels in from each end.
    const auto separator = row (100, true, true, true, true, false, {});
    // Row 11 is the middle of the 22 px row; in a 100 px row the line runs from column 8 to 91,
    // ending 8 pixels before the right edge at 100.
    EXPECT_EQ (separator.getPixelAt (8, 11).getARGB(), 0xff444444u);
    EXPECT_EQ (separator.getPixelAt (91, 11).getARGB(), 0xff444444u);
    EXPECT_EQ (separator.getPixelAt (7, 11).getARGB(), 0u);
    EXPECT_EQ (separator.getPixelAt (92, 11).getARGB(), 0u);
    // Row 10 is clear, so the line is one pixel thick; it is also clear although `highlighted` and
    // `ticked` were passed as true, so a separator draws nothing but its line.
    EXPECT_EQ (separator.getPixelAt (50, 10).getARGB(), 0u);
    // At width 16 the two 8 px insets meet, leaving no length for the line, so nothing at all is
    // drawn.
    EXPECT_EQ (inkRows (row (16, true, true, false, false, false, {})).getLength(), 0) << "too narrow for a line";

    // A highlight fills the row, active or not.
    EXPECT_EQ (row (120, false, false, true, false, false, {}).getPixelAt (1, 1).getARGB(), 0xff333333u);
    EXPECT_EQ (row (120, false, true, false, false, false, {}).getPixelAt (1, 1).getARGB(), 0u);

    // Inactive text is grey; a tick stays white and pushes the text 14 pixels right.
    const auto plain = row (160, false, false, false, false, false, "Ctrl+M");
    const auto ticked = row (160, false, false, false, true, false, "Ctrl+M");
    // Inactive item text is 0x7a7a7a and the shortcut is 0x8a8a8a, so the two are told apart by
    // their colours.
    const auto textColumns = columnsOf (plain, 0x7a7a7a);
    ASSERT_FALSE (textColumns.isEmpty());
    // The tick moves where the item text starts by exactly 14 pixels.
    EXPECT_EQ (columnsOf (ticked, 0x7a7a7a).getStart(), textColumns.getStart() + 14);
    // The inactive text is grey, so any white in the ticked row can only be the tick itself, and
    // the plain row must have none.
    EXPECT_FALSE (columnsOf (ticked, 0xffffff).isEmpty());
    EXPECT_TRUE (columnsOf (plain, 0xffffff).isEmpty());

    // The shortcut stays right-aligned in the whole row, tick or not.
    const auto shortcutColumns = columnsOf (plain, 0x8a8a8a);
    ASSERT_FALSE (shortcutColumns.isEmpty());
    // The shortcut's right end, exclusive, lies between 149 and 152 in the 160 px row, about 8 to
    // 11 pixels in from the edge.
    EXPECT_LE (shortcutColumns.getEnd(), 152);
    EXPECT_GE (shortcutColumns.getEnd(), 149);
    // The shortcut takes the very same columns with the tick as without it, so only the item text
    // moves.
    EXPECT_EQ (columnsOf (ticked, 0x8a8a8a), shortcutColumns);

    // Active text is white; a row that opens a sub-menu shows no arrow.
    EXPECT_FALSE (columnsOf (row (160, false, true, false, false, false, {}), 0xffffff).isEmpty());
    // With `subMenu` true or false the highlighted rows are identical, so nothing marks a row that
    // opens a sub-menu.
    EXPECT_TRUE (
        sameImages (row (160, false, true, true, false, true, {}), row (160, false, true, true, false, false, {})));
}

TEST (PresetBarLookAndFeel, TheMenuIsDarkWithAGreyBorder)
{
    PresetBarLookAndFeel lookAndFeel;
    const auto image = draw (80, 60, [&] (juce::Graphics& g) { lookAndFeel.drawPopupMenuBackground (g, 80, 60); });

    // The corner (0,0), the middle of the right edge and the middle of the bottom edge are all the
    // opaque border colour, so the border is one pixel wide with square corners.
    for (const auto p : { juce::Point<int> (0, 0), juce::Point<int> (79, 30), juce::Point<int> (40, 59) })
        EXPECT_EQ (image.getPixelAt (p.x, p.y).getARGB(), 0xff555555u) << p.toString();
    // From (1,1) inwards to (78,58) the menu is the opaque fill.
    for (const auto p : { juce::Point<int> (1, 1), juce::Point<int> (40, 30), juce::Point<int> (78, 58) })
        EXPECT_EQ (image.getPixelAt (p.x, p.y).getARGB(), 0xff1a1a1au) << p.toString();
}

TEST (PresetBarLookAndFeel, ATooltipSitsAboveThePointerInsideItsParent)
{
    PresetBarLookAndFeel lookAndFeel;
    const juce::String tip ("Next preset");
    // The box is the tip's width in a 12 px font plus 16 pixels, rounded to a whole pixel.
    const int width = juce::roundToInt (juce::Font (12.0f).getStringWidthFloat (tip)) + 16;

    struct Case
    {
        const char* what;
        juce::Point<int> mouse;
        juce::Rectangle<int> parent, expected;
    };

    // The box's bottom stays 6 pixels above the pointer: for y 200 that gives a bottom of 194 and
    // a top of 170 for the 24 px box. In the narrow case the width is clamped to the 30 px parent
    // and three lines need 24 + 12 * 2 = 48 px, so the top is 80 - 6 - 48 = 26; x is 50 because 60
    // + 30 would pass the parent's right edge at 80.
    const Case cases[] {
        { "30 pixels above the pointer", { 100, 200 }, { 0, 0, 400, 300 }, { 100, 170, width, 24 } },
        { "never above the parent's top", { 100, 10 }, { 0, 0, 400, 300 }, { 100, 0, width, 24 } },
        { "moved left to end at the parent's right edge",
          { 395, 200 },
          { 0, 0, 400, 300 },
          { 400 - width, 170, width, 24 } },
        { "as narrow as a narrow parent, and as tall as the three lines its text then needs",
          { 60, 80 },
          { 50, 20, 30, 100 },
          { 50, 26, 30, 48 } },
        { "as low as a low parent", { 10, 5 }, { 0, 0, 400, 10 }, { 10, 0, width, 10 } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (lookAndFeel.getTooltipBounds (tip, c.mouse, c.parent), c.expected) << c.what;

    const auto image = draw (120, 24, [&] (juce::Graphics& g) { lookAndFeel.drawTooltip (g, tip, 120, 24); });
    // The outline is stroked on the box's edge, half over the fill.
    EXPECT_TRUE (near (image.getPixelAt (60, 0), juce::Colour (0xee111111).overlaidWith (juce::Colour (0x80555555))))
        << image.getPixelAt (60, 0).toString();
    EXPECT_TRUE (near (image.getPixelAt (60, 12), juce::Colour (0xee111111), 1));
    // (3,20) has the fill's full alpha 0xee while the corner pixel (0,0) stays transparent, so the
    // lower-left rounding is smaller than 3 px and the top-left corner is rounded.
    EXPECT_EQ (image.getPixelAt (3, 20).getAlpha(), 0xee) << "inside the rounded corner";
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0) << "outside the rounded corner";
    EXPECT_FALSE (columnsOf (image, 0xffffff).isEmpty()) << "white text";
}

TEST (PresetBarLookAndFeel, ATipTooLongForOneLineGetsABoxTallEnoughForItsLinesAboveThePointer)
{
    PresetBarLookAndFeel lookAndFeel;
    const auto font = compat::plainFont (12.0f);
    const juce::Point<int> pointer { 150, 400 };
    int multiLineTips = 0, mostLines = 0;

    // The controls' own descriptions.
    const char* const tips[] = { HelpText::drive,      HelpText::tone,         HelpText::level,
                                 HelpText::diodeMode,  HelpText::oversampling, HelpText::bypassMode,
                                 HelpText::footswitch, HelpText::presetSteps,  HelpText::presetName,
                                 HelpText::save,       HelpText::deletePreset, HelpText::windowSize };

    // The three window widths are tried so that the same tips wrap differently, and the long ones
    // wrap only in the narrow windows.
    for (const int windowWidth : { 300, 450, 600 })
    {
        for (const auto* paragraph : tips)
        {
            const juce::String tip (paragraph);
            SCOPED_TRACE (juce::String (windowWidth) + ": " + tip);
            // The parent is the whole window, 520 px high, and the pointer sits at y 400, so a box
            // of several lines still fits above it.
            const auto box = lookAndFeel.getTooltipBounds (tip, pointer, { 0, 0, windowWidth, 520 });

            juce::Image image (juce::Image::ARGB, box.getWidth(), box.getHeight(), true);
            // The recorder stands in for the image as the drawing target, so each glyph drawn is
            // kept with its number, position and font height.
            testing_helpers::GlyphRecorder recorder (image);
            {
                // The inner scope destroys the Graphics before `recorder.glyphs` is read.
                juce::Graphics g (recorder);
                lookAndFeel.drawTooltip (g, tip, box.getWidth(), box.getHeight());
            }

            // Every character drawn in the tip's own 12 px font: nothing
            // shrunk, nothing cut.
            std::vector<int> drawn;
            std::set<float> baselines;

            for (const auto& glyph : recorder.glyphs)
            {
                // The font's blank glyph is skipped, so it neither counts as drawn nor adds a
                // baseline.
                if (glyph.number == testing_helpers::blankGlyphOf (font))
                    continue;

                drawn.push_back (glyph.number);
                // Each distinct baseline y is one line of text, so the size of this set is the
                // number of lines.
                baselines.insert (glyph.y);
                EXPECT_FLOAT_EQ (glyph.fontHeight, 12.0f);
                // Glyph origins stay 6 px in from the left and right edges (5.99 allows for float
                // rounding) and above the last 4 px, so no text touches the outline.
                EXPECT_GE (glyph.x, 5.99f);
                EXPECT_LT (glyph.x, static_cast<float> (box.getWidth() - 6));
                EXPECT_LT (glyph.y, static_cast<float> (box.getHeight() - 4));
            }

            // The drawn glyphs must be the tip's visible glyphs in order, so no character is
            // dropped and none is replaced by an ellipsis.
            EXPECT_EQ (drawn, testing_helpers::visibleGlyphsOf (font, tip));

            // One line in the 24 px box, 12 px more for each further line,
            // and the box's bottom stays 6 px above the pointer.
            const auto lines = static_cast<int> (baselines.size());
            // For example, three lines give 24 + 12 * 2 = 48 px, the height of the narrow case in
            // the previous test.
            EXPECT_EQ (box.getHeight(), 24 + 12 * (lines - 1));
            // With the pointer at y 400, every box ends at 394.
            EXPECT_EQ (box.getBottom(), pointer.y - 6);
            // A tip is only as wide as its single-line text plus 16; once it is wider than the
            // window, it takes the window's width and wraps.
            EXPECT_EQ (box.getWidth(), std::min (windowWidth, juce::roundToInt (compat::stringWidth (font, tip)) + 16));
            multiLineTips += lines > 1 ? 1 : 0;
            mostLines = std::max (mostLines, lines);
        }
    }

    // The tips run at three widths, so these counts are over pairs of tip and width: at least five
    // pairs wrap and at least one pair needs three lines.
    EXPECT_GE (multiLineTips, 5) << "the long descriptions need several lines in the small window";
    EXPECT_GE (mostLines, 3);
}
