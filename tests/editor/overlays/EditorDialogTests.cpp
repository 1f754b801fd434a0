// The message dialog and the name prompt as the editor shows them: over the
// whole window and on top of everything, in the shared look, one of each
// kind at a time; answers that ask the next question of the same kind
// (run under AddressSanitizer too: the dialog being answered is replaced
// while its own button action runs); the window closed right after such an
// answer; and how the two dialogs and the browser look in the editor.

#include "editor/EditorLayout.h"
#include "helpers/EditorPlayer.h"
#include "helpers/MessageLoop.h"
#include "helpers/Snapshot.h"

#include <gtest/gtest.h>

namespace
{
    using testing_helpers::EditorHarness;
    using testing_helpers::EditorPlayer;
    using testing_helpers::userPreset;
    using Rect = juce::Rectangle<int>;

    using EditorDialogs = testing_helpers::EditorPlayerTest;

    // A SafePointer becomes null once its component is deleted, which is how these tests see when
    // a dialog has really been destroyed.
    template <typename Dialog>
    using Watch = juce::Component::SafePointer<Dialog>;

    // A watched dialog that has been deleted converts to nullptr here and counts as not being a
    // child.
    bool isChildOf (juce::Component& parent, juce::Component* child)
    {
        return child != nullptr && parent.getChildren().contains (child);
    }

    enum class Kind
    {
        message,
        prompt
    };

    // Used only to build SCOPED_TRACE labels.
    const char* nameOf (Kind kind)
    {
        return kind == Kind::message ? "message" : "prompt";
    }
}

TEST_F (EditorDialogs, EachIsShownOverTheWholeWindowOnTopInTheSharedLook)
{
    struct Case
    {
        EditorLayout::WindowSize size;
        // These are the expected bounds, in editor coordinates, of the first dialog's "Yes" button
        // and of the prompt's text field at that window size. Both keep a 28 px height at every
        // size.
        Rect confirmButton, nameField;
    };

    // Small, Medium, Large.
    const Case cases[] = {
        { EditorLayout::kWindowSizes[0], { 58, 305, 86, 28 }, { 26, 277, 248, 28 } },
        { EditorLayout::kWindowSizes[1], { 133, 435, 86, 28 }, { 61, 407, 328, 28 } },
        { EditorLayout::kWindowSizes[2], { 208, 565, 86, 28 }, { 136, 537, 328, 28 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.size.name);
        // open() gives a fresh player for each size, and players.clear() at the end of the loop
        // destroys it.
        auto& player = open();
        auto& e = player.editor();
        e.setSize (c.size.width, c.size.height);
        // The browser is opened first, so the dialog's place at the front is checked against
        // another overlay that is already showing.
        e.openBrowser();
        // Whatever pluginDialog holds before the first show is watched. This shows it leaving the
        // editor at once and being deleted only later.
        const Watch<PluginDialog> placeholder (e.pluginDialog.get());

        e.showPluginDialog ("Title", "Message", "Yes", "No", nullptr);
        auto* dialog = e.pluginDialog.get();
        ASSERT_NE (dialog, placeholder.getComponent());
        EXPECT_FALSE (isChildOf (e, placeholder)) << "the replaced dialog leaves the window at once";
        EXPECT_EQ (testing_helpers::frontChild (e), dialog) << "above the browser";
        EXPECT_EQ (dialog->getBounds(), e.getLocalBounds());
        EXPECT_EQ (&dialog->getLookAndFeel(), &e.presetBarLookAndFeel);
        EXPECT_TRUE (dialog->isVisible());
        const auto* yes = testing_helpers::findButton (*dialog, "Yes");
        ASSERT_NE (yes, nullptr);
        EXPECT_EQ (yes->getBounds(), c.confirmButton);
        EXPECT_EQ (&yes->getLookAndFeel(), &e.presetBarLookAndFeel);

        // settle delivers pending messages; after it the replaced dialog must no longer exist.
        player.settle();
        EXPECT_EQ (placeholder, nullptr) << "and is destroyed once the message has been handled";

        // The prompt comes on top, and the message dialog stays as it was.
        e.showNamePrompt ("Title", "Message", "Lead", nullptr);
        auto* prompt = e.namePromptDialog.get();
        ASSERT_NE (prompt, nullptr);
        EXPECT_EQ (testing_helpers::frontChild (e), prompt);
        EXPECT_EQ (prompt->getBounds(), e.getLocalBounds());
        EXPECT_EQ (&prompt->getLookAndFeel(), &e.presetBarLookAndFeel);
        EXPECT_EQ (player.promptField()->getBounds(), c.nameField);
        EXPECT_EQ (player.promptField()->getText(), "Lead");
        // Showing the prompt leaves the message dialog untouched, because one dialog of each kind
        // can be shown at the same time.
        EXPECT_TRUE (dialog->isVisible());
        EXPECT_EQ (e.pluginDialog.get(), dialog);

        // A new message dialog replaces the old one and goes above the prompt.
        const Watch<PluginDialog> first (dialog);
        e.showPluginDialog ("Another", "Message", "OK", {}, nullptr);
        EXPECT_EQ (testing_helpers::frontChild (e), e.pluginDialog.get());
        EXPECT_FALSE (isChildOf (e, first));
        EXPECT_TRUE (prompt->isVisible());
        // A replaced dialog that stayed a child of the editor would raise this count, so the count
        // checks that the old dialog was removed.
        EXPECT_EQ (e.getChildren().size(), 20)
            << "the pedal, the bar, the four overlays, one dialog of each kind, the tooltip window";

        // Destroying the player must also delete the message dialog that was replaced above.
        players.clear();
        EXPECT_EQ (first, nullptr);
    }
}

TEST_F (EditorDialogs, AnAnswerThatAsksTheNextQuestionOfItsKindReplacesItsOwnDialogSafely)
{
    struct Case
    {
        Kind first, next;
        const char* answer; // the button clicked on the first
    };

    // In the first four cases the answer asks again with the same kind, so the dialog whose button
    // is running gets replaced. In the last two the kind changes, so the first dialog is only
    // hidden.
    const Case cases[] = {
        { Kind::message, Kind::message, "Yes" }, { Kind::message, Kind::message, "No" },
        { Kind::prompt, Kind::prompt, "Save" },  { Kind::prompt, Kind::prompt, "Cancel" },
        { Kind::message, Kind::prompt, "No" },   { Kind::prompt, Kind::message, "Save" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (nameOf (c.first)) + " then " + nameOf (c.next) + " after " + c.answer);
        auto& player = open();
        auto& e = player.editor();
        // These counters show that each callback runs exactly once and that answering the next
        // dialog never re-runs the first one.
        int firstAnswers = 0, nextAnswers = 0;

        // showNext captures by reference and runs inside the first dialog's callback, during the
        // click.
        const auto showNext = [&]
        {
            if (c.next == Kind::message)
                e.showPluginDialog ("Next", "Message", "OK", {}, [&] (bool) { ++nextAnswers; });
            else
                e.showNamePrompt ("Next", "Message", "Lead Copy", [&] (const juce::String&) { ++nextAnswers; });
        };

        juce::Component* firstDialog = nullptr;

        if (c.first == Kind::message)
        {
            e.showPluginDialog ("First", "Message", "Yes", "No",
                                [&] (bool)
                                {
                                    ++firstAnswers;
                                    showNext();
                                });
            firstDialog = e.pluginDialog.get();
        }
        else
        {
            e.showNamePrompt ("First", "Message", "Lead",
                              [&] (const juce::String&)
                              {
                                  ++firstAnswers;
                                  showNext();
                              });
            firstDialog = e.namePromptDialog.get();
        }

        // The watch is taken before the click, because the click runs the callback that may
        // replace and remove this very dialog.
        const Watch<juce::Component> first (firstDialog);
        auto* answer = testing_helpers::findButton (*firstDialog, c.answer);
        ASSERT_NE (answer, nullptr);
        player.click (*answer);

        EXPECT_EQ (firstAnswers, 1);
        EXPECT_EQ (nextAnswers, 0);
        // Whether or not it was replaced, the first dialog must still exist right after the click,
        // hidden.
        const auto* kept = first.getComponent();
        ASSERT_NE (kept, nullptr) << "kept until its answer has returned";
        EXPECT_FALSE (kept->isVisible());

        auto* next = c.next == Kind::message ? static_cast<juce::Component*> (e.pluginDialog.get())
                                             : static_cast<juce::Component*> (e.namePromptDialog.get());
        ASSERT_NE (next, nullptr);
        EXPECT_NE (next, first.getComponent());
        EXPECT_TRUE (next->isVisible());
        EXPECT_EQ (testing_helpers::frontChild (e), next);

        player.settle();
        // Traced: a message followed by a prompt leaves pluginDialog still holding the first
        // dialog, so it survives; only a same-kind replacement deletes it.
        EXPECT_EQ (first == nullptr, c.first == c.next) << "a replaced dialog is gone after the answer";

        // The message asked next has only an "OK" button, while a prompt confirms with "Save".
        auto* nextAnswer = testing_helpers::findButton (*next, c.next == Kind::message ? "OK" : "Save");
        ASSERT_NE (nextAnswer, nullptr);
        player.click (*nextAnswer);
        player.settle();
        EXPECT_EQ (firstAnswers, 1);
        EXPECT_EQ (nextAnswers, 1);
        EXPECT_FALSE (next->isVisible());

        players.clear();
    }
}

TEST_F (EditorDialogs, TheWindowClosedRightAfterAReplacingAnswerLeavesNothingBehind)
{
    for (const auto kind : { Kind::message, Kind::prompt })
    {
        SCOPED_TRACE (nameOf (kind));
        auto& player = open();
        auto& e = player.editor();
        juce::Component* firstDialog = nullptr;

        if (kind == Kind::message)
        {
            e.showPluginDialog ("First", "Message", "Yes", "No",
                                [&e] (bool) { e.showPluginDialog ("Next", "Message", "OK", {}, nullptr); });
            firstDialog = e.pluginDialog.get();
        }
        else
        {
            e.showNamePrompt ("First", "Message", "Lead",
                              [&e] (const juce::String&) { e.showNamePrompt ("Next", "Message", "", nullptr); });
            firstDialog = e.namePromptDialog.get();
        }

        const Watch<juce::Component> first (firstDialog);
        // "Yes" and "Cancel" both run the callback, and each callback asks again with the same
        // kind.
        auto* answer = testing_helpers::findButton (*firstDialog, kind == Kind::message ? "Yes" : "Cancel");
        ASSERT_NE (answer, nullptr);
        player.click (*answer);
        // The first dialog is still alive at this point, which is the state the close below must
        // cope with.
        ASSERT_NE (first, nullptr);

        // Closed before the release posted by the answer has run; its look
        // goes last, and nothing may still be using it.
        player.editorHarness().closeEditor();
        // Closing the editor must delete the replaced dialog itself, not leave it for the posted
        // message.
        EXPECT_EQ (first, nullptr);
        // The message posted by the answer must still be delivered without failing once the editor
        // is gone.
        EXPECT_TRUE (testing_helpers::deliverPostedMessages()) << "the posted release finds no editor";

        players.clear();
    }
}

// How the dialogs and the browser look in the editor, in the shared look.
// Drawn without a window, so that no caret blinks in the name field; the
// bar's buttons are pressed through their click actions.
TEST_F (EditorDialogs, LookAsBeforeAtMediumSize)
{
    // The three user presets are written before the loop, so each harness created inside it starts
    // with the same preset list.
    testing_helpers::writeUserPresetsFile (
        { userPreset ("Lead", 0.25f), userPreset ("Rhythm", 0.5f), userPreset ("Clean", 0.125f) });

    struct Case
    {
        const char* reference;
        std::function<void (Tarnhowl2Editor&)> show;
    };

    // Each case opens one overlay through the bar's click actions. The first presses delete, the
    // second presses save and then the message dialog's "No", and the third clicks the preset
    // label.
    const Case cases[] = {
        { "editor-message-dialog-medium", [] (Tarnhowl2Editor& e) { e.deletePresetButton.onClick(); } },
        { "editor-name-prompt-medium",
          [] (Tarnhowl2Editor& e)
          {
              e.savePresetButton.onClick();
              auto* no = testing_helpers::findButton (*e.pluginDialog, "No");
              ASSERT_NE (no, nullptr);
              no->onClick();
          } },
        { "editor-preset-browser-medium", [] (Tarnhowl2Editor& e) { e.presetLabel.onClick(); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.reference);
        // A new harness for each case, so every snapshot starts from the same state.
        EditorHarness harness;
        auto& e = harness.editor();

        // "Rhythm", a user preset, is current.
        for (int i = 0; i < 3; ++i)
            e.prevPresetButton.onClick();

        // Three steps back from the starting preset must land on "Rhythm"; this assertion guards
        // the state each snapshot is drawn from.
        ASSERT_EQ (e.presetLabel.getText(), "Rhythm");

        c.show (e);
        // Posted messages are delivered first, so deferred changes are in place before rendering.
        EXPECT_TRUE (testing_helpers::deliverPostedMessages());
        EXPECT_TRUE (testing_helpers::snapshot::matchesReference (testing_helpers::snapshot::render (e), c.reference));
    }
}
