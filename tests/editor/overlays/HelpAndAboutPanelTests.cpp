// The help and about panels: their cards and children at the three window
// sizes, their painting, closing by "CLOSE" and by presses outside the card,
// the help text's content and spacing, its scroll position, and the about
// text.

#include "HelpTextReading.h"
#include "OverlayTestSupport.h"
#include "PanelGeometry.h"
#include "editor/JuceCompat.h"
#include "editor/overlays/AboutPanel.h"
#include "editor/overlays/HelpPanel.h"
#include "helpers/DesktopWindow.h"
#include "helpers/MessageLoop.h"
#include "helpers/Mouse.h"
#include "helpers/Snapshot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <string>
#include <vector>

using namespace overlay_tests;
using editor_tests::HelpLineKind;
namespace mouse = testing_helpers::mouse;

namespace
{
    using Rect = juce::Rectangle<int>;
    using Point = juce::Point<int>;

    // These are the ARGB values expectCardFrame probes for, passed to it unchanged.
    const CardColours kColours { juce::Colour (0xcc000000), 0xff1a1a1a, 0xff111111, 0xff707070 };
    // The same 40 px header band is used by expectTitle and titleInk.
    constexpr int kHeaderHeight = 40;

    // The panel's card painted where it lies, probed at mid-height and just
    // right of the left edge.
    void expectCardPaintedAt (juce::Component& editor, Rect c)
    {
        // The probe point is 12 px right of the card's left edge, at the card's vertical centre.
        expectCardFrame (testing_helpers::snapshot::render (editor), c, { c.getX() + 12, c.getCentreY() },
                         kHeaderHeight, kColours);
    }

    // The title fills the header band left of "CLOSE" and the 10 px right of it.
    void expectTitle (juce::Component& panel, const char* text, Rect card)
    {
        auto& title = findChild<juce::Label> (panel);
        EXPECT_EQ (title.getText(), text);
        // The title starts at the card's top-left corner and is 80 px narrower than the card,
        // leaving the right end of the header band for "CLOSE".
        EXPECT_EQ (title.getBounds(), Rect (card.getX(), card.getY(), card.getWidth() - 80, 40));
        EXPECT_EQ (title.findColour (juce::Label::textColourId).getARGB(), 0xffe0e0e0u);
        EXPECT_EQ (title.getFont(), compat::boldFont (15.0f));
        EXPECT_EQ (title.getJustificationType(), juce::Justification::centred);
    }

    // The columns of the header band where the title's light grey shows,
    // left of the button.
    juce::Range<int> titleInk (const juce::Image& image, Rect card, Rect close)
    {
        // Starting from first = close.getX() and last = -1, an image with no bright pixel gives a
        // juce::Range whose end is clamped up to its start. That range is empty, and the caller's
        // ASSERT_FALSE catches it.
        int first = close.getX(), last = -1;

        for (int y = card.getY(); y < card.getY() + 40; ++y)
            for (int x = card.getX(); x < close.getX(); ++x)
                if (image.getPixelAt (x, y).getBrightness() > 0.5f)
                {
                    first = std::min (first, x);
                    last = std::max (last, x);
                }

        // Adding 1 turns the last inked column into an exclusive end: columns 100 to 199 inked
        // give {100, 200}, of length 100.
        return { first, last + 1 };
    }

    // The whole title shows, centred between the card's left edge and the
    // button, clear of the button.
    template <typename Panel>
    void expectTitleClearOfTheButton (const WindowSize& size, Rect card, Rect close, const char* title)
    {
        SCOPED_TRACE (size.name);
        EditorStandIn editor (size);
        Panel panel;
        editor.showPanel (panel);

        const auto ink = titleInk (testing_helpers::snapshot::render (editor), card, close);
        const auto titleWidth = compat::stringWidth (compat::boldFont (15.0f), title);
        ASSERT_FALSE (ink.isEmpty());
        EXPECT_LE (ink.getEnd(), close.getX() - 4) << "clear of the button";
        // Comparing sums avoids halving. A card at x 50 with the button at x 330 sums to 380, and
        // ink spanning {120, 260} also sums to 380, so the ink is centred.
        EXPECT_NEAR (ink.getStart() + ink.getEnd(), card.getX() + close.getX(), 3) << "centred left of the button";
        // The ink's width must be within 3 px of the title's measured width in the bold 15 px
        // font.
        EXPECT_NEAR (ink.getLength(), titleWidth, 3.0f) << "neither squeezed nor cut";
    }

    // Presses at and just beyond each edge of the card, with each mouse
    // button: only those outside ask to close; the editor under the panel
    // never gets one.
    template <typename Panel>
    void expectPressesOutsideTheCardClose (Rect card, Point insideTop)
    {
        // The left edge's inside probe is 5 px in at mid-height, while the top edge's inside probe
        // is passed in for each panel.
        const auto presses = pressesAtCardEdges (card, { card.getX() + 5, card.getCentreY() }, insideTop);

        const auto closesOnlyWhenOutside = [] (const EdgePress& press, mouse::Button button)
        {
            // A fresh editor, window and panel for every press and button, so a close from one
            // press cannot carry over into the next.
            EditorStandIn editor (kMedium);
            testing_helpers::DesktopWindow window (editor);
            Panel panel;
            int closes = 0;
            // Close requests are counted, and the panel is hidden on each one.
            panel.onClose = [&]
            {
                ++closes;
                panel.setVisible (false);
            };
            editor.showPanel (panel);

            // Shift is held on every press and must not change the outcome.
            mouse::click (editor, press.position, button, juce::ModifierKeys::shiftModifier);

            EXPECT_EQ (closes, press.outside ? 1 : 0);
            EXPECT_EQ (editor.pressesReceived, 0);
        };

        forEachPressWithEachButton (presses, closesOnlyWhenOutside);
    }

    // Escape, with the keys reaching the panel, closes nothing.
    template <typename Panel>
    void expectEscapeLeavesItOpen()
    {
        EditorStandIn editor (kMedium);
        testing_helpers::DesktopWindow window (editor);
        // The window needs focus before a key sent through its peer can reach the panel.
        ASSERT_TRUE (focusWindow (window, editor));
        Panel panel;
        int closes = 0;
        panel.onClose = [&] { ++closes; };
        editor.showPanel (panel);
        ASSERT_TRUE (panel.hasKeyboardFocus (true)) << "the keys go to the panel";

        // Escape is sent through the window's peer rather than straight to the panel, so it
        // travels the usual key path.
        window.peer().handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
        // Anything the key press posted is delivered before the checks.
        EXPECT_TRUE (testing_helpers::deliverPostedMessages());

        EXPECT_EQ (closes, 0);
        EXPECT_TRUE (panel.isVisible());
    }

    // Closing by its button, and a panel without onClose ignoring both ways
    // of closing.
    template <typename Panel>
    void expectCloseButtonCloses()
    {
        EditorStandIn editor (kMedium);
        testing_helpers::DesktopWindow window (editor);
        Panel panel;
        int closes = 0;
        panel.onClose = [&] { ++closes; };
        editor.showPanel (panel);

        const auto close = mouse::centreOf (editor, findChild<juce::TextButton> (panel, "CLOSE"));
        mouse::click (editor, close);
        EXPECT_EQ (closes, 1);

        // With onClose cleared, neither the button nor a press at (2, 2), near the window's
        // corner, may hide the panel.
        panel.onClose = nullptr;
        mouse::click (editor, close);
        mouse::click (editor, { 2, 2 });
        EXPECT_TRUE (panel.isVisible());
    }

    HelpPanel::ContentView& contentOf (HelpPanel& panel)
    {
        // The panel's viewport must be showing a ContentView; any other viewed component fails the
        // EXPECT.
        auto* view = dynamic_cast<HelpPanel::ContentView*> (findChild<juce::Viewport> (panel).getViewedComponent());
        EXPECT_NE (view, nullptr);
        return *view;
    }
}

TEST (HelpPanel, CardTitleButtonAndTextLieWhereTheyShouldAtEachWindowSize)
{
    for (const auto& expected : kHelpGeometry)
    {
        SCOPED_TRACE (expected.size.name);
        EditorStandIn editor (expected.size);
        HelpPanel panel;
        editor.showPanel (panel);

        expectTitle (panel, "TARNHOWL II - HELP", expected.card);
        EXPECT_EQ (findChild<juce::TextButton> (panel, "CLOSE").getBounds(), expected.close);

        auto& viewport = findChild<juce::Viewport> (panel);
        EXPECT_EQ (viewport.getBounds(), expected.viewport);
        // The text does not fit its room at any window size, so each size gets a vertical scroll
        // bar and none gets a horizontal one.
        EXPECT_TRUE (viewport.getVerticalScrollBar().isVisible()) << "the text is taller than its room";
        EXPECT_FALSE (viewport.getHorizontalScrollBar().isVisible());
        EXPECT_EQ (viewport.getVerticalScrollBar().findColour (juce::ScrollBar::thumbColourId).getARGB(), 0xff505050u);

        // Laid out as wide as the viewport less the scroll bar, and 20 px
        // taller than the text.
        auto& content = contentOf (panel);
        const auto& layout = content.getLayout();
        EXPECT_EQ (content.getWidth(), expected.textWidth);
        // The content is the layout's height rounded up, plus 20: a 1234.2 px layout gives 1235 +
        // 20 = 1255.
        EXPECT_EQ (content.getHeight(), static_cast<int> (std::ceil (layout.getHeight())) + 20);
        EXPECT_LE (layout.getWidth(), static_cast<float> (expected.textWidth));
        // A layout that fits within textWidth but is less than 60 px narrower than it shows the
        // lines wrapped at that width, not at a smaller one.
        EXPECT_GT (layout.getWidth(), static_cast<float> (expected.textWidth) - 60.0f) << "lines wrap at that width";

        expectCardPaintedAt (editor, expected.card);
    }
}

TEST (HelpPanel, ItsSectionsReadUnderTheirHeadingsInTheirFontsAndColours)
{
    // The headings, how many paragraphs each section has, and one paragraph
    // of each; the snapshot shows the rest of the top of the text.
    struct Section
    {
        const char* heading;
        size_t paragraphs;
        // sample is the zero-based index of the paragraph compared with sampleText. For PRESET
        // SYSTEM, 5 is the last of its 6 paragraphs.
        size_t sample;
        const char* sampleText;
    };

    const Section expected[] = {
        { "CONTROLS", 3, 2, "Level - Final output volume." },
        { "SELECTORS", 3, 2, "Bypass - Soft (5ms crossfade) or Hard (instant) when the footswitch is toggled." },
        { "FOOTSWITCH", 1, 0, "Click to engage/bypass the pedal. The LED above lights when the effect is active." },
        { "PRESET SYSTEM", 6, 5, "An asterisk (*) before the preset name means there are unsaved changes." },
        { "TIPS", 3, 0, "Double-click any knob to reset it to its default value." },
        { "SIZE", 1, 0, "Use the gear button to switch between Small / Medium / Large window sizes." },
    };

    // readHelp gives the sections in display order, and there must be as many as the table lists.
    const auto sections = editor_tests::readHelp();
    ASSERT_EQ (sections.size(), std::size (expected));

    for (size_t i = 0; i < sections.size(); ++i)
    {
        const auto& section = sections[i];
        SCOPED_TRACE (expected[i].heading);

        EXPECT_EQ (section.heading.font, compat::boldUnderlinedFont (13.0f));
        EXPECT_EQ (section.heading.colour, juce::Colour (0xffe0e0e0));
        EXPECT_TRUE (section.heading.readsAs (expected[i].heading));

        ASSERT_EQ (section.paragraphs.size(), expected[i].paragraphs);
        EXPECT_TRUE (section.paragraphs[expected[i].sample].readsAs (expected[i].sampleText));

        // Every paragraph, not only the sample, must use the plain 12.5 font and the light grey,
        // and must hold glyphs.
        for (const auto& paragraph : section.paragraphs)
        {
            EXPECT_EQ (paragraph.font, compat::plainFont (12.5f));
            EXPECT_EQ (paragraph.colour, juce::Colour (0xffc0c0c0));
            EXPECT_FALSE (paragraph.glyphs.empty());
        }
    }
}

TEST (HelpPanel, HeadingsAndParagraphsAreSpacedByTheirLines)
{
    for (const auto& size : kHelpGeometry)
    {
        SCOPED_TRACE (size.size.name);
        HelpPanel::ContentView view;
        view.build (size.textWidth);
        const auto& layout = view.getLayout();

        // Each heading between two spacer lines, each paragraph (of one or
        // more lines) followed by an empty line: spacer, heading, spacer,
        // then paragraph and empty line as often as the section has
        // paragraphs, for every section.
        std::string kinds;

        for (int i = 0; i < layout.getNumLines(); ++i)
        {
            // Each line is reduced to one letter, giving a string that the regex can check.
            const auto kind = editor_tests::kindOf (layout.getLine (i));
            const char letter = kind == HelpLineKind::spacer      ? 's'
                                : kind == HelpLineKind::heading   ? 'h'
                                : kind == HelpLineKind::paragraph ? 'p'
                                                                  : 'e';

            // Consecutive paragraph lines fold into one 'p', because a paragraph may wrap over
            // several lines. For example, lines s h s p p p e become "shspe".
            if (! (letter == 'p' && ! kinds.empty() && kinds.back() == 'p'))
                kinds += letter;
        }

        // regex_match must cover the whole string, so a stray line kind anywhere fails the check.
        EXPECT_TRUE (std::regex_match (kinds, std::regex ("(shs(pe)+)+"))) << kinds;
        // Six headings, matching the six sections read in the previous test.
        EXPECT_EQ (std::count (kinds.begin(), kinds.end(), 'h'), 6) << kinds;

        // Each line as high as its font, one right under the other.
        float bottom = 0.0f;

        for (int i = 0; i < layout.getNumLines(); ++i)
        {
            const auto& line = layout.getLine (i);
            // A line's height is ascent plus descent plus leading. Spacers must be 7, headings 13,
            // and paragraph and empty lines alike 12.5.
            const auto height = line.ascent + line.descent + line.leading;
            const auto kind = editor_tests::kindOf (line);
            const auto expectedHeight = kind == HelpLineKind::spacer    ? 7.0f
                                        : kind == HelpLineKind::heading ? 13.0f
                                                                        : 12.5f;

            EXPECT_NEAR (height, expectedHeight, 1.0e-4) << "line " << i;
            // Each line must start where the previous one ended, within 1e-3, so there is neither
            // a gap nor an overlap.
            EXPECT_NEAR (line.getLineBoundsY().getStart(), bottom, 1.0e-3) << "line " << i;
            bottom = line.getLineBoundsY().getEnd();
        }

        // The layout's height ends at the last line's bottom, leaving nothing below it.
        EXPECT_NEAR (layout.getHeight(), bottom, 1.0e-3);
    }
}

TEST (HelpPanel, TextStartsEightPixelsDownOnItsDarkBackground)
{
    HelpPanel::ContentView view;
    // The content is built directly at a 402 px text width, with no panel or editor around it.
    view.build (402);
    const auto image = testing_helpers::snapshot::render (view);

    // 8 px of margin and the 7 px spacer line hold no ink; the heading follows.
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            ASSERT_EQ (pixel (image, x, y), 0xff0d0d0du) << x << ", " << y;

    // The brightest red channel found in the heading's band tells whether the heading was drawn
    // there.
    int brightest = 0;

    // Rows 15 to 27 are the 13 px heading line that follows the 8 px margin and the 7 px spacer;
    // only the leftmost 100 columns are searched.
    for (int y = 15; y < 15 + 13; ++y)
        for (int x = 0; x < 100; ++x)
            brightest = juce::jmax (brightest, static_cast<int> (image.getPixelAt (x, y).getRed()));

    EXPECT_GE (brightest, 0xd0) << "the heading's ink";
    // The bottom-left pixel, below the text, must still be the plain background.
    EXPECT_EQ (pixel (image, 0, image.getHeight() - 1), 0xff0d0d0du);
}

TEST (HelpPanel, LooksAsBeforeAtMediumSize)
{
    // Drawn with the framework's plain look: the editor's own button look
    // replaces it when the panels are wired into the editor.
    EditorStandIn editor (kMedium);
    HelpPanel panel;
    editor.showPanel (panel);

    EXPECT_TRUE (
        testing_helpers::snapshot::matchesReference (testing_helpers::snapshot::render (editor), "help-panel-medium"));
}

TEST (HelpPanel, PressesOutsideTheCardCloseItAndNoneInside)
{
    // The top edge inside the card is the title.
    expectPressesOutsideTheCardClose<HelpPanel> (kHelpGeometry[1].card, { 100, 130 });
}

TEST (HelpPanel, PressesOnTheTitleTextScrollBarAndEmptyCardDoNotClose)
{
    EditorStandIn editor (kMedium);
    testing_helpers::DesktopWindow window (editor);
    HelpPanel panel;
    int closes = 0;
    panel.onClose = [&] { ++closes; };
    editor.showPanel (panel);

    const auto viewport = kHelpGeometry[1].viewport;

    // The four points follow the order of the test's name: the title, the text, just inside the
    // scroll bar's right edge, and 5 px below the viewport inside the card. Each is pressed with
    // the left and the right button.
    for (const auto point : { Point (225, 150), Point (100, 300), Point (viewport.getRight() - 3, 300),
                              Point (225, viewport.getBottom() + 5) })
        for (const auto button : { mouse::Button::left, mouse::Button::right })
            mouse::click (editor, point, button);

    EXPECT_EQ (closes, 0);
}

TEST (HelpPanel, CloseButtonClosesIt)
{
    expectCloseButtonCloses<HelpPanel>();
}

TEST (HelpPanelWithFocus, EscapeLeavesItOpen)
{
    expectEscapeLeavesItOpen<HelpPanel>();
}

TEST (HelpPanel, ShownAgainAtTheSameSizeItKeepsItsScrollPosition)
{
    EditorStandIn editor (kMedium);
    testing_helpers::DesktopWindow window (editor);
    HelpPanel panel;
    panel.onClose = [&] { panel.setVisible (false); };
    editor.showPanel (panel);
    auto& viewport = findChild<juce::Viewport> (panel);

    // A negative wheel delta scrolls the text down, and the assertion checks that it really moved.
    mouse::wheel (editor, { 200, 400 }, -0.5f);
    const auto scrolled = viewport.getViewPositionY();
    ASSERT_GT (scrolled, 0) << "the wheel scrolls the text";

    mouse::click (editor, mouse::centreOf (editor, findChild<juce::TextButton> (panel, "CLOSE")));
    ASSERT_FALSE (panel.isVisible());
    // Shown again at the same size, the panel keeps the view position it had when it closed.
    editor.showPanel (panel);

    EXPECT_EQ (viewport.getViewPositionY(), scrolled);

    // At another size it is laid out afresh for the new width.
    panel.setVisible (false);
    editor.setSize (kLarge.width, kLarge.height);
    // The resize happens while the panel is hidden and leaves it at the old width; the new layout
    // comes with the next showPanel.
    EXPECT_EQ (panel.getWidth(), kMedium.width) << "a hidden panel keeps its size";
    editor.showPanel (panel);
    // After showing at Large, the content and viewport take the Large geometry.
    EXPECT_EQ (contentOf (panel).getWidth(), kHelpGeometry[2].textWidth);
    EXPECT_EQ (viewport.getBounds(), kHelpGeometry[2].viewport);
}

TEST (HelpPanel, TheTitleIsCentredLeftOfCloseAndClearOfItAtEachWindowSize)
{
    for (const auto& expected : kHelpGeometry)
        expectTitleClearOfTheButton<HelpPanel> (expected.size, expected.card, expected.close, "TARNHOWL II - HELP");
}

TEST (AboutPanel, TheTitleIsCentredLeftOfCloseAndClearOfItAtEachWindowSize)
{
    for (const auto& expected : kAboutGeometry)
        expectTitleClearOfTheButton<AboutPanel> (expected.size, expected.card, expected.close, "ABOUT TARNHOWL II");
}

TEST (AboutPanel, CardTitleButtonAndTextBoxLieWhereTheyShouldAtEachWindowSize)
{
    for (const auto& expected : kAboutGeometry)
    {
        SCOPED_TRACE (expected.size.name);
        EditorStandIn editor (expected.size);
        AboutPanel panel;
        editor.showPanel (panel);

        expectTitle (panel, "ABOUT TARNHOWL II", expected.card);
        EXPECT_EQ (findChild<juce::TextButton> (panel, "CLOSE").getBounds(), expected.close);

        auto& text = findChild<juce::TextEditor> (panel);
        EXPECT_EQ (text.getBounds(), expected.text);
        // The text's height fits inside the box at every size, which is why no scroll bars are
        // needed.
        EXPECT_LE (text.getTextHeight(), expected.text.getHeight()) << "the whole text fits: nothing to scroll";

        expectCardPaintedAt (editor, expected.card);
    }
}

TEST (AboutPanel, TextBoxIsReadOnlyCentredAndWithoutScrollBars)
{
    // No editor is needed here, because the text box's settings are checked on a bare panel.
    AboutPanel panel;
    auto& text = findChild<juce::TextEditor> (panel);

    EXPECT_TRUE (text.isReadOnly());
    EXPECT_TRUE (text.isMultiLine());
    EXPECT_FALSE (text.areScrollbarsShown());
    EXPECT_EQ (text.getJustificationType(), juce::Justification::centred);
    EXPECT_EQ (text.getFont(), compat::plainFont (12.0f));
    EXPECT_EQ (text.findColour (juce::TextEditor::textColourId).getARGB(), 0xffc0c0c0u);
    // A zero ARGB value is fully transparent, so the box draws neither a background nor an outline
    // of its own.
    EXPECT_EQ (text.findColour (juce::TextEditor::backgroundColourId).getARGB(), 0u);
    EXPECT_EQ (text.findColour (juce::TextEditor::outlineColourId).getARGB(), 0u);

    const auto expected = juce::StringArray {
        "Tarnhowl 2",
        "Version 1.0.0",
        "",
        juce::String::fromUTF8 ("\xc2\xa9 2026 Kelvara Audio"),
        "",
        "Circuit-modeled overdrive with three clipping voices (Vintage, Modern, Open) and up to 8x oversampling.",
        "",
        "Built with JUCE.",
        "Wave-digital-filter design after chowdsp_wdf by Jatin Chowdhury, BSD-3-Clause licence.",
        "",
    };
    auto lines = juce::StringArray::fromLines (text.getText());
    // The text must run past the fixed opening lines; what follows them is checked by content
    // only.
    EXPECT_TRUE (lines.size() > expected.size()) << "licence and support paragraphs follow";

    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ (lines[i], expected[i]) << "line " << i;

    // Joining from index expected.size() puts the remaining lines back with newlines, so an empty
    // line between paragraphs shows as "\n\n".
    const auto rest = lines.joinIntoString ("\n", expected.size());
    EXPECT_TRUE (rest.contains ("GNU General Public License, version 3 or later"));
    EXPECT_TRUE (rest.contains ("no warranty"));
    EXPECT_TRUE (rest.contains ("README"));
    EXPECT_TRUE (rest.contains ("\n\n")) << "each paragraph after an empty line";
}

TEST (AboutPanelWithFocus, TypingIntoTheTextChangesNothing)
{
    EditorStandIn editor (kMedium);
    testing_helpers::DesktopWindow window (editor);
    ASSERT_TRUE (focusWindow (window, editor));
    AboutPanel panel;
    editor.showPanel (panel);
    auto& text = findChild<juce::TextEditor> (panel);
    const auto before = text.getText();

    mouse::click (editor, mouse::centreOf (editor, text));
    // The click is what gives the text box keyboard focus.
    ASSERT_TRUE (text.hasKeyboardFocus (false)) << "the keys go to the text box";

    // The keys are a plain 'x', backspace, delete, return and command-V; a read-only box must
    // ignore every one of them.
    for (const auto& key : { juce::KeyPress (0, {}, 'x'), juce::KeyPress (juce::KeyPress::backspaceKey),
                             juce::KeyPress (juce::KeyPress::deleteKey), juce::KeyPress (juce::KeyPress::returnKey),
                             juce::KeyPress ('v', juce::ModifierKeys::commandModifier, 0) })
        window.peer().handleKeyPress (key);

    EXPECT_TRUE (testing_helpers::deliverPostedMessages());
    // The text must be unchanged after the keys, and the panel must still be showing.
    EXPECT_EQ (text.getText(), before);
    EXPECT_TRUE (panel.isVisible());
}

TEST (AboutPanel, LooksAsBeforeAtMediumSize)
{
    // Drawn with the framework's plain look: the editor's own button look
    // replaces it when the panels are wired into the editor.
    EditorStandIn editor (kMedium);
    AboutPanel panel;
    editor.showPanel (panel);

    EXPECT_TRUE (
        testing_helpers::snapshot::matchesReference (testing_helpers::snapshot::render (editor), "about-panel-medium"));
}

TEST (AboutPanel, PressesOutsideTheCardCloseItAndNoneInside)
{
    expectPressesOutsideTheCardClose<AboutPanel> (kAboutGeometry[1].card, { 100, 170 });
}

TEST (AboutPanel, CloseButtonClosesIt)
{
    expectCloseButtonCloses<AboutPanel>();
}

TEST (AboutPanelWithFocus, EscapeLeavesItOpen)
{
    expectEscapeLeavesItOpen<AboutPanel>();
}
