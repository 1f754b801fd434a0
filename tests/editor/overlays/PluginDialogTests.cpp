// The message dialog: its card, texts and buttons at the three window sizes,
// its painting, presses inside and outside the card, and its answers.

#include "OverlayTestSupport.h"
#include "editor/overlays/PluginDialog.h"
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

    // Where the dialog lays itself out at one window size: the card, title and message areas, and
    // the top-left corners of the confirm, cancel and lone notice buttons, each of which the tests
    // expect to be 86 by 28.
    struct DialogGeometry
    {
        WindowSize size;
        Rect card, title, message;
        Point confirm, cancel, single;
    };

    // Ordered Small, Medium, Large, so the tests below use index 1 as Medium. Within each row the
    // title is the card inset 8 px at the sides and 4 px at the top, and the buttons sit 40 px
    // above the card's bottom. For Medium that gives 305 + 170 - 40 = 435. The single button is
    // centred on the card: 182 + 43 = 225 = 55 + 170.
    const DialogGeometry kGeometry[] = {
        { kSmall,
          { 10, 175, 280, 170 },
          { 18, 179, 264, 28 },
          { 26, 219, 248, 74 },
          { 58, 305 },
          { 156, 305 },
          { 107, 305 } },
        { kMedium,
          { 55, 305, 340, 170 },
          { 63, 309, 324, 28 },
          { 71, 349, 308, 74 },
          { 133, 435 },
          { 231, 435 },
          { 182, 435 } },
        { kLarge,
          { 130, 435, 340, 170 },
          { 138, 439, 324, 28 },
          { 146, 479, 308, 74 },
          { 208, 565 },
          { 306, 565 },
          { 257, 565 } },
    };

    // Opaque values, so the painted pixels are compared with them exactly.
    constexpr juce::uint32 kCard = 0xff1a1a1a, kHeader = 0xff111111;
    // Only the dim is blended over kEditorBackground, so expectCardFrame compares it within a
    // rounding step.
    const CardColours kColours { juce::Colour (0x8c000000), kCard, kHeader, 0xff606060 };
    // Also the offset of the message region's top from the card's top in the text test.
    constexpr int kHeaderHeight = 36;

    // The two-button form. The layout test passes a one-letter title, so that title length plays
    // no part there.
    std::unique_ptr<PluginDialog> question (const juce::String& title = "Unsaved Changes")
    {
        return std::make_unique<PluginDialog> (
            title, "The current preset has unsaved changes. Load another preset and lose them?", "Continue", "Cancel");
    }

    std::unique_ptr<PluginDialog> notice()
    {
        // An empty cancel text gives the one-button form. The cancel button still exists as a
        // hidden child with empty text.
        return std::make_unique<PluginDialog> ("Cannot Delete", "Factory presets cannot be deleted.", "OK", "");
    }

    // The answers a dialog gave, and whether it was still showing at each.
    struct Answers
    {
        // The lambda keeps this and the dialog by reference, so both must outlive any call to it.
        // Each test keeps them alive for its whole body.
        std::function<void (bool)> recorder (PluginDialog& dialog)
        {
            return [this, &dialog] (bool confirmed)
            {
                given.push_back (confirmed);
                // Read at the moment of the call, which lets a test tell that the answer came
                // before the dialog hid.
                visibleWhenAnswered.push_back (dialog.isVisible());
            };
        }

        std::vector<bool> given, visibleWhenAnswered;
    };
}

TEST (PluginDialog, CardTextsAndButtonsLieWhereTheyShouldAtEachWindowSize)
{
    for (const auto& expected : kGeometry)
    {
        SCOPED_TRACE (expected.size.name);
        EditorStandIn editor (expected.size);
        std::unique_ptr<PluginDialog> slot;

        // The layout is checked as a pure computation from the window size, before any dialog is
        // shown.
        const auto areas = PluginDialog::areasFor (expected.size.width, expected.size.height);
        EXPECT_EQ (areas.card, expected.card);
        EXPECT_EQ (areas.title, expected.title);
        EXPECT_EQ (areas.message, expected.message);

        auto& dialog = editor.showDialog (slot, question ("T"));
        auto& confirm = findChild<juce::TextButton> (dialog, "Continue");
        auto& cancel = findChild<juce::TextButton> (dialog, "Cancel");
        EXPECT_EQ (confirm.getBounds(), Rect (expected.confirm.x, expected.confirm.y, 86, 28));
        EXPECT_EQ (cancel.getBounds(), Rect (expected.cancel.x, expected.cancel.y, 86, 28));
        EXPECT_TRUE (cancel.isVisible());

        // The card painted where it lies: outline on its edge pixels, dim
        // just outside, the header band 36 high.
        const auto c = expected.card;
        // Column x + 12 keeps the top and bottom probes clear of the rounded corners. Row y + 60
        // lies below the 36 px header band, so the side probes read outline against card.
        expectCardFrame (testing_helpers::snapshot::render (editor), c, { c.getX() + 12, c.getY() + 60 }, kHeaderHeight,
                         kColours);

        // One-button form: the confirm button alone, centred.
        auto& single = editor.showDialog (slot, notice());
        // showDialog on the line above moved the notice into the same slot and destroyed the
        // question, so only the notice's children are searched here.
        EXPECT_EQ (findChild<juce::TextButton> (single, "OK").getBounds(),
                   Rect (expected.single.x, expected.single.y, 86, 28));
        // The hidden cancel button is found by its empty text.
        EXPECT_FALSE (findChild<juce::TextButton> (single, "").isVisible());
    }
}

TEST (PluginDialog, TitleAndMessageStayInsideTheirAreas)
{
    // Texts far too long for their areas: the title is cut to one line, the
    // message fitted into four lines, and neither leaves its area.
    EditorStandIn editor (kMedium);
    std::unique_ptr<PluginDialog> slot;
    juce::String longTitle, longMessage;

    // Forty repeats make both texts far longer than their areas at any size.
    for (int i = 0; i < 40; ++i)
    {
        longTitle << "Overwrite ";
        longMessage << "A preset named like this one exists already. ";
    }

    editor.showDialog (slot, std::make_unique<PluginDialog> (longTitle, longMessage, "Yes", "No"));
    const auto image = testing_helpers::snapshot::render (editor);
    const auto expected = kGeometry[1];

    // Everything drawn on the card that is neither card, header nor outline.
    const auto inked = [&] (Rect region, juce::uint32 background)
    {
        // Stays empty when nothing but the background is found. Otherwise it grows to the bounding
        // box of every differing pixel.
        Rect box;

        for (int y = region.getY(); y < region.getBottom(); ++y)
            for (int x = region.getX(); x < region.getRight(); ++x)
                if (pixel (image, x, y) != background)
                    box = box.isEmpty() ? Rect (x, y, 1, 1) : box.getUnion (Rect (x, y, 1, 1));

        return box;
    };

    // Inside the outline and clear of the rounded corners.
    const auto card = expected.card.reduced (7, 1);
    // Rows 306 to 340: the header band without the card row below it.
    const auto title = inked (card.withHeight (35), kHeader);
    // From the band's end down to the buttons' top (435 for Medium), so button pixels are
    // excluded.
    const auto message = inked (card.withTop (expected.card.getY() + 36).withBottom (expected.confirm.y), kCard);

    EXPECT_TRUE (expected.title.contains (title)) << title.toString();
    // The title must be wider than 324 - 24 = 300 px, so a cut title still spans most of its line.
    EXPECT_GT (title.getWidth(), expected.title.getWidth() - 24) << "the title fills its line";
    EXPECT_TRUE (expected.message.contains (message)) << message.toString();
    EXPECT_GT (message.getHeight(), 3 * 12) << "the message takes four lines";
}

TEST (PluginDialog, PressesOutsideTheCardHideItWithoutAnAnswerWhateverTheButton)
{
    const auto card = kGeometry[1].card;
    // Eight presses on and just beyond the edges, along column 75 and row 390 for Medium.
    auto presses = pressesAtCardEdges (card, { card.getX() + 20, card.getCentreY() });
    // A press far from the card, at the overlay's corner.
    presses.push_back ({ { 5, 5 }, true });

    // Each press gets a new editor, window and dialog, so every run starts with the dialog
    // showing.
    const auto hidesOnlyWhenOutside = [] (const EdgePress& press, mouse::Button button)
    {
        EditorStandIn editor (kMedium);
        testing_helpers::DesktopWindow window (editor);
        std::unique_ptr<PluginDialog> slot;
        auto& dialog = editor.showDialog (slot, question());
        Answers answers;
        dialog.onResult = answers.recorder (dialog);

        mouse::click (editor, press.position, button);

        EXPECT_EQ (dialog.isVisible(), ! press.outside);
        EXPECT_TRUE (answers.given.empty());
        EXPECT_EQ (editor.pressesReceived, 0) << "nothing under the dialog takes a press";
    };

    // Nine presses with three buttons each make 27 runs.
    forEachPressWithEachButton (presses, hidesOnlyWhenOutside);
}

TEST (PluginDialog, EachButtonAnswersOnceBeforeTheDialogHides)
{
    struct Case
    {
        const char* buttonText;
        bool answer;
    };

    for (const auto& [buttonText, answer] : { Case { "Continue", true }, Case { "Cancel", false } })
    {
        SCOPED_TRACE (buttonText);
        EditorStandIn editor (kMedium);
        testing_helpers::DesktopWindow window (editor);
        std::unique_ptr<PluginDialog> slot;
        auto& dialog = editor.showDialog (slot, question());
        Answers answers;
        dialog.onResult = answers.recorder (dialog);

        const auto where = mouse::centreOf (editor, findChild<juce::TextButton> (dialog, buttonText));
        mouse::click (editor, where);
        mouse::click (editor, where);
        // Runs any posted messages, so that a late second answer would show up in the checks
        // below.
        EXPECT_TRUE (testing_helpers::deliverPostedMessages());

        EXPECT_EQ (answers.given, std::vector<bool> { answer });
        EXPECT_EQ (answers.visibleWhenAnswered, std::vector<bool> { true }) << "the answer comes before hiding";
        EXPECT_FALSE (dialog.isVisible());
        EXPECT_TRUE (dialog.onResult != nullptr) << "the callback stays; hiding keeps it from a second answer";
        EXPECT_EQ (editor.pressesReceived, 1) << "the second click finds the dialog gone";
    }
}

TEST (PluginDialog, ANoticeHasOneButtonAndNoCancelArea)
{
    EditorStandIn editor (kMedium);
    testing_helpers::DesktopWindow window (editor);
    std::unique_ptr<PluginDialog> slot;
    auto& dialog = editor.showDialog (slot, notice());
    Answers answers;
    dialog.onResult = answers.recorder (dialog);

    // Where the cancel button of a question would be is plain card.
    mouse::click (editor, kGeometry[1].cancel + Point (43, 14));
    EXPECT_TRUE (dialog.isVisible());
    EXPECT_TRUE (answers.given.empty());

    // The centre of the lone OK button, (225, 449).
    mouse::click (editor, kGeometry[1].single + Point (43, 14));
    EXPECT_EQ (answers.given, std::vector<bool> { true });
    EXPECT_FALSE (dialog.isVisible());
}

TEST (PluginDialog, WithoutACallbackTheButtonsOnlyHideIt)
{
    EditorStandIn editor (kMedium);
    testing_helpers::DesktopWindow window (editor);
    std::unique_ptr<PluginDialog> slot;
    auto& dialog = editor.showDialog (slot, question());

    // onResult was never set. The click must still hide the dialog with no callback to run.
    mouse::click (editor, mouse::centreOf (editor, findChild<juce::TextButton> (dialog, "Continue")));

    EXPECT_FALSE (dialog.isVisible());
}

TEST (PluginDialogWithFocus, ReturnOnTheFocusedButtonThenAClickGiveOneAnswer)
{
    // Return clicks the focused button through a posted message; a click on
    // "Cancel" before it arrives answers first, and the late click is dropped.
    EditorStandIn editor (kMedium);
    testing_helpers::DesktopWindow window (editor);
    // Asserted before the dialog is shown, so that no late focus-in event can take the keys from
    // the dialog's buttons.
    ASSERT_TRUE (focusWindow (window, editor));
    std::unique_ptr<PluginDialog> slot;
    auto& dialog = editor.showDialog (slot, question());
    Answers answers;
    dialog.onResult = answers.recorder (dialog);

    auto& confirm = findChild<juce::TextButton> (dialog, "Continue");
    ASSERT_TRUE (findChild<juce::TextButton> (dialog, "Cancel").hasKeyboardFocus (false))
        << "a question takes the keys on its cancelling answer";
    window.peer().handleKeyPress (juce::KeyPress (juce::KeyPress::tabKey));
    ASSERT_TRUE (confirm.hasKeyboardFocus (false)) << "Tab reaches the confirming answer";

    // Return only posts the click. The Cancel click on the next line is handled at once, so it
    // answers false and hides the dialog before the posted click runs.
    window.peer().handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey));
    mouse::click (editor, mouse::centreOf (editor, findChild<juce::TextButton> (dialog, "Cancel")));
    // The posted Return click arrives only now, at a hidden dialog, and must add no second answer.
    EXPECT_TRUE (testing_helpers::deliverPostedMessages());

    EXPECT_EQ (answers.given, std::vector<bool> { false });
    EXPECT_FALSE (dialog.isVisible());
}

TEST (PluginDialogWithFocus, EscapeDoesNotAnswer)
{
    EditorStandIn editor (kMedium);
    testing_helpers::DesktopWindow window (editor);
    ASSERT_TRUE (focusWindow (window, editor));
    std::unique_ptr<PluginDialog> slot;
    auto& dialog = editor.showDialog (slot, question());
    Answers answers;
    dialog.onResult = answers.recorder (dialog);

    window.peer().handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
    // Delivered in case Escape acts through a posted message. Even then the dialog stays showing
    // and gives no answer.
    EXPECT_TRUE (testing_helpers::deliverPostedMessages());

    EXPECT_TRUE (dialog.isVisible());
    EXPECT_TRUE (answers.given.empty());
}
