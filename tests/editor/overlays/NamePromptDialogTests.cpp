// The name prompt: its card, field and buttons at the three window sizes,
// its painting, focus and typing through real key events, trimming, the
// ways to cancel, and one answer however quickly the player acts.

#include "OverlayTestSupport.h"
#include "editor/JuceCompat.h"
#include "editor/overlays/NamePromptDialog.h"
#include "helpers/DesktopWindow.h"
#include "helpers/MessageLoop.h"
#include "helpers/Mouse.h"
#include "helpers/Snapshot.h"

#include <gtest/gtest.h>

#include <vector>

using namespace overlay_tests;
namespace mouse = testing_helpers::mouse;

namespace
{
    using Rect = juce::Rectangle<int>;
    using Point = juce::Point<int>;

    struct PromptGeometry
    {
        WindowSize size;
        Rect card, title, message, field;
        Point save, cancel;
    };

    // Expected layout for each window size. Across the three rows the title sits 8 in from each
    // side of the card and 4 below its top. Cancel starts 98 to the right of Save, which leaves 12
    // between the two 86-wide buttons. In the medium card, for example, Save is at 45 + 88 = 133
    // and Cancel at 133 + 98 = 231.
    const PromptGeometry kGeometry[] = {
        { kSmall,
          { 10, 155, 280, 210 },
          { 18, 159, 264, 28 },
          { 26, 199, 248, 58 },
          { 26, 277, 248, 28 },
          { 58, 325 },
          { 156, 325 } },
        { kMedium,
          { 45, 285, 360, 210 },
          { 53, 289, 344, 28 },
          { 61, 329, 328, 58 },
          { 61, 407, 328, 28 },
          { 133, 455 },
          { 231, 455 } },
        { kLarge,
          { 120, 415, 360, 210 },
          { 128, 419, 344, 28 },
          { 136, 459, 328, 58 },
          { 136, 537, 328, 28 },
          { 208, 585 },
          { 306, 585 } },
    };

    // The medium row, picked by index because it is the second entry. ShownPrompt always builds a
    // kMedium editor, so the tests that press at set points measure against this row.
    const PromptGeometry& kMediumGeometry = kGeometry[1];

    const CardColours kColours { juce::Colour (0x8c000000), 0xff1a1a1a, 0xff111111, 0xff606060 };
    constexpr int kHeaderHeight = 36;

    // The default initial text is 15 characters long, which is why the focused prompt expects the
    // selection 0 to 15.
    std::unique_ptr<NamePromptDialog> prompt (const juce::String& initialText = "Mild Drive Copy")
    {
        return std::make_unique<NamePromptDialog> ("Save as User Preset",
                                                   "Enter a name for the new preset:", initialText);
    }

    // The answers a prompt gave, and whether it was still showing at each.
    struct Answers
    {
        // The callback captures this Answers and the dialog by reference, so both must outlive any
        // answer. Recording isVisible() at the moment of the call lets the tests check that the
        // prompt hides before it answers.
        std::function<void (const juce::String&)> recorder (NamePromptDialog& dialog)
        {
            return [this, &dialog] (const juce::String& name)
            {
                given.add (name);
                visibleWhenAnswered.push_back (dialog.isVisible());
            };
        }

        juce::StringArray given;
        std::vector<bool> visibleWhenAnswered;
    };

    // An editor stand-in on the desktop with a prompt shown in it as the
    // editor shows one; with the keyboard focus when asked.
    struct ShownPrompt
    {
        // Focus is taken before the prompt is shown, so the prompt opens in a window that already
        // holds the keys. onResult is set only after showDialog has filled slot.
        explicit ShownPrompt (bool withFocus = false)
        {
            if (withFocus)
                focused = focusWindow (window, editor);

            editor.showDialog (slot, prompt());
            slot->onResult = answers.recorder (*slot);
        }

        NamePromptDialog& dialog() { return *slot; }
        juce::TextEditor& field() { return findChild<juce::TextEditor> (*slot); }
        juce::TextButton& button (const char* text) { return findChild<juce::TextButton> (*slot, text); }

        // Keys go through the peer like real key events, so they reach whatever holds the focus,
        // not the field directly.
        void key (const juce::KeyPress& press) { window.peer().handleKeyPress (press); }

        // Each character is sent as a key press with code 0 that carries the character as its
        // text.
        void type (const juce::String& text)
        {
            for (auto c : text)
                key (juce::KeyPress (0, {}, c));
        }

        void click (const char* buttonText) { mouse::click (editor, mouse::centreOf (editor, button (buttonText))); }

        // Members are built in declaration order, so the window wraps an editor that already
        // exists. They are destroyed in reverse, so the prompt in slot goes before the window and
        // the editor.
        EditorStandIn editor { kMedium };
        testing_helpers::DesktopWindow window { editor };
        bool focused = false;
        std::unique_ptr<NamePromptDialog> slot;
        Answers answers;
    };

    struct FocusedPrompt : ShownPrompt
    {
        FocusedPrompt() : ShownPrompt (true) {}
    };

    // Keys sent by code only, so Return, Escape and Backspace reach the field with no modifiers.
    const juce::KeyPress kReturn (juce::KeyPress::returnKey);
    const juce::KeyPress kEscape (juce::KeyPress::escapeKey);
    const juce::KeyPress kBackspace (juce::KeyPress::backspaceKey);
}

TEST (NamePromptDialog, CardTextsFieldAndButtonsLieWhereTheyShouldAtEachWindowSize)
{
    for (const auto& expected : kGeometry)
    {
        SCOPED_TRACE (expected.size.name);
        EditorStandIn editor (expected.size);
        std::unique_ptr<NamePromptDialog> slot;

        // areasFor is checked on its own for each size, before a prompt is shown. The field and
        // buttons are then checked on the shown prompt.
        const auto areas = NamePromptDialog::areasFor (expected.size.width, expected.size.height);
        EXPECT_EQ (areas.card, expected.card);
        EXPECT_EQ (areas.title, expected.title);
        EXPECT_EQ (areas.message, expected.message);

        auto& dialog = editor.showDialog (slot, prompt());
        EXPECT_EQ (findChild<juce::TextEditor> (dialog).getBounds(), expected.field);
        EXPECT_EQ (findChild<juce::TextButton> (dialog, "Save").getBounds(),
                   Rect (expected.save.x, expected.save.y, 86, 28));
        EXPECT_EQ (findChild<juce::TextButton> (dialog, "Cancel").getBounds(),
                   Rect (expected.cancel.x, expected.cancel.y, 86, 28));

        // The inner probe point lies 12 right of the card's left edge and 60 below its top, below
        // the 36-high header.
        const auto c = expected.card;
        expectCardFrame (testing_helpers::snapshot::render (editor), c, { c.getX() + 12, c.getY() + 60 }, kHeaderHeight,
                         kColours);
    }
}

TEST (NamePromptDialog, TheInitialTextShowsLikeTypedText)
{
    const juce::String initial ("Mild Drive Copy");
    EditorStandIn editor (kMedium);
    std::unique_ptr<NamePromptDialog> slot;
    auto& field = findChild<juce::TextEditor> (editor.showDialog (slot, prompt (initial)));

    // Laid out in the height-13 font...
    const auto bounds = field.getTextBounds ({ 0, initial.length() }).getBounds();
    EXPECT_EQ (bounds.getHeight(), 13);
    EXPECT_NEAR (bounds.getWidth(), compat::stringBounds (compat::plainFont (13.0f), initial).getWidth(), 1.0);

    // ...in the text colour: the brightest pixel of the glyphs is 0xe0.
    const auto image = testing_helpers::snapshot::render (editor);
    int brightest = 0;

    // The scan keeps 2 pixels in from each edge of the field, so its border does not count. Only
    // the red channel is read.
    for (int y = kMediumGeometry.field.getY() + 2; y < kMediumGeometry.field.getBottom() - 2; ++y)
        for (int x = kMediumGeometry.field.getX() + 2; x < kMediumGeometry.field.getRight() - 2; ++x)
            brightest = juce::jmax (brightest, static_cast<int> (image.getPixelAt (x, y).getRed()));

    EXPECT_NEAR (brightest, 0xe0, 2);
}

TEST (NamePromptDialogWithFocus, OpensWithTheWholeNameSelectedSoTypingReplacesIt)
{
    FocusedPrompt p;
    ASSERT_TRUE (p.focused);

    EXPECT_TRUE (p.field().hasKeyboardFocus (false));
    // The whole default text is selected, so the first typed key replaces it instead of adding to
    // it.
    EXPECT_EQ (p.field().getHighlightedRegion(), juce::Range<int> (0, 15));

    p.type ("Crunch");
    EXPECT_EQ (p.field().getText(), "Crunch") << "keys reach the field and replace the selection";
    // Typing alone gives no answer.
    EXPECT_TRUE (p.answers.given.isEmpty());
}

TEST (NamePromptDialogWithFocus, SaveAndReturnAnswerWithTheTrimmedName)
{
    struct Case
    {
        const char* typed;
        const char* answer;
    };

    // Trimming takes blanks only from the ends: inner double spaces stay, and a name of only
    // spaces becomes empty.
    const Case cases[] = {
        { "  My Tone  ", "My Tone" },
        { " Edge  of  Break ", "Edge  of  Break" },
        { "x", "x" },
        { "   ", "" },
        { "", "" },
    };

    for (const bool byReturn : { false, true })
    {
        for (const auto& [typed, answer] : cases)
        {
            SCOPED_TRACE (juce::String ("\"") + typed + "\" by " + (byReturn ? "Return" : "Save"));
            FocusedPrompt p;
            ASSERT_TRUE (p.focused);

            // Backspace clears the selected initial text first, so the field holds exactly what is
            // typed, or nothing for the empty case.
            p.key (kBackspace);
            p.type (typed);
            ASSERT_EQ (p.field().getText(), typed);

            if (byReturn)
                p.key (kReturn);
            else
                p.click ("Save");

            // Answers may arrive through posted messages, so these are delivered before anything
            // is checked.
            EXPECT_TRUE (testing_helpers::deliverPostedMessages());

            EXPECT_EQ (p.answers.given, juce::StringArray (answer));
            // Exactly one answer, given after the prompt was already hidden.
            EXPECT_EQ (p.answers.visibleWhenAnswered, std::vector<bool> { false }) << "hidden before the answer";
            EXPECT_FALSE (p.dialog().isVisible());
            EXPECT_TRUE (p.dialog().onResult == nullptr) << "the callback is taken out on answering";
        }
    }
}

TEST (NamePromptDialog, PressesOutsideTheCardAnswerWithAnEmptyNameWhateverTheButton)
{
    const auto card = kMediumGeometry.card;

    const auto answersOnlyWhenOutside = [] (const EdgePress& press, mouse::Button button)
    {
        ShownPrompt p;

        // Every edge press uses the same prompt setup, so only the press position and the button
        // change.
        mouse::click (p.editor, press.position, button);

        EXPECT_EQ (p.dialog().isVisible(), ! press.outside);
        EXPECT_EQ (p.answers.given, press.outside ? juce::StringArray ("") : juce::StringArray());
        EXPECT_EQ (p.editor.pressesReceived, 0) << "nothing under the prompt takes a press";
    };

    // The inner reference point lies 10 right of the card's left edge and 60 below its top.
    forEachPressWithEachButton (pressesAtCardEdges (card, { card.getX() + 10, card.getY() + 60 }),
                                answersOnlyWhenOutside);
}

TEST (NamePromptDialogWithFocus, CancelAndEscapeAnswerWithAnEmptyName)
{
    for (const bool byEscape : { false, true })
    {
        SCOPED_TRACE (byEscape ? "Escape" : "Cancel");
        FocusedPrompt p;
        ASSERT_TRUE (p.focused);
        p.type ("Keeper");

        if (byEscape)
            p.key (kEscape);
        else
            p.click ("Cancel");

        EXPECT_TRUE (testing_helpers::deliverPostedMessages());

        EXPECT_EQ (p.answers.given, juce::StringArray (""));
        EXPECT_FALSE (p.dialog().isVisible());
    }
}

// Clicks answer at once, but keys answer only when their posted message is delivered. With "Return
// then Cancel", the Cancel click answers "" first, and the later Return finds the prompt hidden.
// With "Return then Escape", both answers are posted, and Return's is delivered first, giving
// "Riff".
TEST (NamePromptDialogWithFocus, QuickSuccessionsOfKeysAndClicksGiveOneAnswer)
{
    // Return and Escape arrive through a message that the field posts to
    // itself: whatever answers first wins, later ones find the prompt hidden.
    enum class Act
    {
        returnKey,
        escapeKey,
        clickSave,
        clickCancel,
        pressOutside
    };

    struct Case
    {
        const char* name;
        std::vector<Act> acts;
        const char* answer;
    };

    const Case cases[] = {
        { "Return then Cancel", { Act::returnKey, Act::clickCancel }, "" },
        { "Return then outside", { Act::returnKey, Act::pressOutside }, "" },
        { "Escape then Save", { Act::escapeKey, Act::clickSave }, "Riff" },
        { "Return then Escape", { Act::returnKey, Act::escapeKey }, "Riff" },
        { "Escape then Return", { Act::escapeKey, Act::returnKey }, "" },
        { "Save twice", { Act::clickSave, Act::clickSave }, "Riff" },
        { "Return twice", { Act::returnKey, Act::returnKey }, "Riff" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        FocusedPrompt p;
        ASSERT_TRUE (p.focused);
        p.type ("Riff");

        for (const auto act : c.acts)
        {
            switch (act)
            {
                case Act::returnKey:
                    p.key (kReturn);
                    break;
                case Act::escapeKey:
                    p.key (kEscape);
                    break;
                case Act::clickSave:
                    p.click ("Save");
                    break;
                case Act::clickCancel:
                    p.click ("Cancel");
                    break;
                case Act::pressOutside:
                    // (2, 2) lies outside the medium card, which starts at (45, 285).
                    mouse::click (p.editor, { 2, 2 });
                    break;
            }
        }

        EXPECT_TRUE (testing_helpers::deliverPostedMessages());

        // A single answer in every case, so the losing act gave none.
        EXPECT_EQ (p.answers.given, juce::StringArray (c.answer));
        EXPECT_FALSE (p.dialog().isVisible());
    }
}

// With no onResult set, pressing Save must still hide the prompt.
TEST (NamePromptDialog, WithoutACallbackItOnlyHides)
{
    EditorStandIn editor (kMedium);
    testing_helpers::DesktopWindow window (editor);
    std::unique_ptr<NamePromptDialog> slot;
    auto& dialog = editor.showDialog (slot, prompt());

    mouse::click (editor, mouse::centreOf (editor, findChild<juce::TextButton> (dialog, "Save")));

    EXPECT_FALSE (dialog.isVisible());
}
