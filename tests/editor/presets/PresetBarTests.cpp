// The preset bar played with the mouse and the keyboard through a real
// window: stepping through the presets, the unsaved-changes question, saving
// through the name prompt, overwriting, deleting, and the bar after a host
// program change. After each, the presets file on disk and the parameter
// values are checked, not only the label.

#include "engine/ParameterIDs.h"
#include "helpers/EditorPlayer.h"
#include "helpers/MessageLoop.h"

#include <gtest/gtest.h>

namespace
{
    using testing_helpers::EditorPlayer;
    using testing_helpers::PresetOnDisk;
    using testing_helpers::readUserPresetsFile;
    using testing_helpers::userPreset;
    using testing_helpers::mouse::Button;

    using PresetBar = testing_helpers::EditorPlayerTest;
    using PresetBarWithFocus = testing_helpers::EditorPlayerTest;

    // User presets follow the nine factory presets in the list, so the first user preset is at
    // index 9. With kTwoUserPresets on disk, "Lead" sits at 9 and "Rhythm" at 10, and only indices
    // from 9 up may enable "Delete".
    constexpr int kFirstUser = 9;

    // Written to disk before the editor opens, so open (kTwoUserPresets) puts them at indices 9
    // and 10. It is also the expected file content whenever a test must write nothing.
    const std::vector<PresetOnDisk> kTwoUserPresets { userPreset ("Lead", 0.25f, 1.0f, 2.0f),
                                                      userPreset ("Rhythm", 0.5f, 2.0f, 1.0f) };

    // The preset bar as it should show preset index.
    void expectBarShows (EditorPlayer& player, int index, bool marked)
    {
        // The bar is checked from four sides: the current index in the model, the label's text,
        // the unsaved-changes mark on both the label and the editor's flag, and whether "Delete"
        // is enabled.
        const auto& list = player.presets().presets;
        // A failed ASSERT returns from this helper only, before the out-of-range list[index] is
        // read; the calling test goes on with the failure recorded.
        ASSERT_LT (static_cast<size_t> (index), list.size());
        EXPECT_EQ (player.presets().currentPreset, index);
        EXPECT_EQ (player.editor().presetLabel.getText(), list[static_cast<size_t> (index)].name);
        EXPECT_EQ (player.editor().presetLabel.isDirty(), marked);
        EXPECT_EQ (player.editor().presetDirty.load(), marked);
        // "Delete" is for user presets only. For example, index 10 ("Rhythm") enables it and index
        // 8 disables it.
        EXPECT_EQ (player.editor().deletePresetButton.isEnabled(), index >= kFirstUser);
    }

    // Steps back with "<" (no unsaved changes) until the preset is current.
    void walkTo (EditorPlayer& player, int index)
    {
        // "<" wraps from the first preset to the last. From index 1 with two user presets, 10 is
        // reached in two clicks (1 → 0 → 10). The bound of 60 makes an unreachable index fail at
        // the ASSERT below instead of looping forever. With unsaved changes a click raises the
        // question and the index does not move, so the caller must have none.
        for (int i = 0; i < 60 && player.presets().currentPreset != index; ++i)
            player.click (player.editor().prevPresetButton);

        ASSERT_EQ (player.presets().currentPreset, index);
        // Lets the load's own pending changes arrive, so a later modifySound starts from a
        // settled, unmarked preset.
        player.settle();
    }

    void expectDialog (EditorPlayer& player, const char* title, const juce::String& message,
                       std::initializer_list<const char*> buttons)
    {
        // The dialog must be shown at all before its title, message and buttons are read; the
        // ASSERT ends the helper if it is not.
        auto* dialog = player.shownDialog();
        ASSERT_NE (dialog, nullptr) << title;
        EXPECT_EQ (dialog->getTitleText(), title);
        EXPECT_EQ (dialog->getMessageText(), message);

        juce::StringArray shown;
        // Only visible TextButton children count, in child order, so hidden buttons and other
        // children do not appear among the answers offered.
        for (auto* child : dialog->getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*> (child); button != nullptr && button->isVisible())
                shown.add (button->getButtonText());

        // StringArray equality is ordered, so { "Continue", "Cancel" } also checks the order in
        // which the buttons appear among the dialog's children.
        EXPECT_EQ (shown, juce::StringArray (buttons));
    }

    void expectPrompt (EditorPlayer& player, const char* title, const char* message, const juce::String& text)
    {
        // Same pattern as expectDialog, for the name prompt. The field's starting text is part of
        // the check: empty when saving a new user preset, "Rhythm Copy" after declining to
        // overwrite "Rhythm".
        auto* prompt = player.shownPrompt();
        ASSERT_NE (prompt, nullptr) << title;
        EXPECT_EQ (prompt->getTitleText(), title);
        EXPECT_EQ (prompt->getMessageText(), message);
        EXPECT_EQ (player.promptField()->getText(), text);
        EXPECT_NE (testing_helpers::findButton (*prompt, "Save"), nullptr);
        EXPECT_NE (testing_helpers::findButton (*prompt, "Cancel"), nullptr);
    }

    // Takes the list by value, so the constant it is given stays intact. For example, withReplaced
    // (kTwoUserPresets, 0, { "Lead", values }) is the file after "Lead" is overwritten: the same
    // names in the same order, with new values for the first.
    std::vector<PresetOnDisk> withReplaced (std::vector<PresetOnDisk> presets, size_t index, PresetOnDisk preset)
    {
        presets[index] = std::move (preset);
        return presets;
    }

    // A point of the window outside every dialog card: on the "Save" button
    // of the preset bar, which must not take it.
    juce::Point<int> outsideTheCards (EditorPlayer& player)
    {
        // The centre of the bar's own "Save". A press there while a card is shown must dismiss the
        // card without reaching the button, which tests confirm by seeing that no name prompt
        // opened.
        return juce::Point<int> (player.editor().savePresetButton.getBounds().getCentre());
    }
}

TEST_F (PresetBar, NextAndPreviousStepThroughFactoryThenUserPresetsAndWrapAround)
{
    struct Case
    {
        const char* what;
        bool withUserPresets;
        bool next;
        std::vector<int> visits; // from "Mild Drive" of "Vintage", index 1
    };

    // Each case starts at index 1 and makes one full loop back to it. Factory only, ">" goes 2…8,
    // wraps to 0, then 1, which is nine steps. With two user presets the list has eleven entries,
    // so ">" wraps after 10 instead.
    const Case cases[] = {
        { "factory only, >", false, true, { 2, 3, 4, 5, 6, 7, 8, 0, 1 } },
        { "factory only, <", false, false, { 0, 8, 7, 6, 5, 4, 3, 2, 1 } },
        { "with user presets, >", true, true, { 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 1 } },
        { "with user presets, <", true, false, { 0, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each case opens a fresh editor, with the two user presets on disk only when the case
        // asks for them.
        auto& player = c.withUserPresets ? open (kTwoUserPresets) : open();
        // Snapshot of the file, so that after the loop it can be shown that stepping wrote
        // nothing.
        const auto fileBefore = readUserPresetsFile();

        for (const int index : c.visits)
        {
            SCOPED_TRACE (index);
            player.click (c.next ? player.editor().nextPresetButton : player.editor().prevPresetButton);

            expectBarShows (player, index, false);
            EXPECT_TRUE (player.holds (player.presets().presets[static_cast<size_t> (index)].values));

            // The load's own changes, delivered now, do not mark the preset;
            // the selectors follow them.
            player.settle();
            EXPECT_FALSE (player.editor().presetLabel.isDirty());
            // After settle the selectors must show the integer value of their raw parameter, so a
            // load updates them as well as the label.
            EXPECT_EQ (player.editor().diodeModeSelector.getIndex(),
                       static_cast<int> (player.raw (ParamIDs::diodeMode)));
            EXPECT_EQ (player.editor().oversamplingSelector.getIndex(),
                       static_cast<int> (player.raw (ParamIDs::oversampling)));
        }

        EXPECT_EQ (readUserPresetsFile(), fileBefore) << "stepping writes nothing";
        // The editors are closed before the presets file is removed, so the next case opens from a
        // clean state.
        players.clear();
        testing_helpers::removeUserPresets();
    }
}

TEST_F (PresetBar, AUserPresetStepsInWithTheValuesOfTheFile)
{
    auto& player = open (kTwoUserPresets);
    walkTo (player, 10);

    expectBarShows (player, 10, false);
    EXPECT_TRUE (player.holds (kTwoUserPresets[1].values));
    // These selector indices and the bypass state come from Rhythm's values in the file, not from
    // the factory preset played before.
    EXPECT_EQ (player.editor().diodeModeSelector.getIndex(), 2);
    EXPECT_EQ (player.editor().oversamplingSelector.getIndex(), 1);
    EXPECT_TRUE (player.editor().bypassModeToggle.getState());

    player.click (player.editor().prevPresetButton);
    expectBarShows (player, 9, false);
    EXPECT_TRUE (player.holds (kTwoUserPresets[0].values));
}

TEST_F (PresetBar, WithUnsavedChangesAStepAsksFirstCancelKeepsEverythingContinueSteps)
{
    auto& player = open (kTwoUserPresets);
    // The sound is changed at factory index 1, so the bar is marked before any step.
    player.modifySound();
    expectBarShows (player, 1, true);
    const auto modified = player.presetValues();
    const auto fileBefore = readUserPresetsFile();

    for (auto* button : { &player.editor().nextPresetButton, &player.editor().prevPresetButton })
    {
        SCOPED_TRACE (button->getButtonText());

        // "Cancel", then a press outside the card: the same question each
        // time, and nothing changes.
        for (const bool byCancel : { true, false })
        {
            player.click (*button);
            expectDialog (player, "Unsaved Changes", "You have unsaved changes. Discard them and continue?",
                          { "Continue", "Cancel" });
            expectBarShows (player, 1, true);

            if (byCancel)
                player.answerDialog ("Cancel");
            else
                player.clickAt (outsideTheCards (player), Button::right);

            player.settle();
            EXPECT_EQ (player.shownDialog(), nullptr);
            EXPECT_EQ (player.shownPrompt(), nullptr) << "the press did not reach the bar's Save";
            expectBarShows (player, 1, true);
            EXPECT_EQ (player.presetValues(), modified);
        }
    }

    player.click (player.editor().nextPresetButton);
    // "Continue" drops the changes and makes the step, so index 2 loads with its own values and no
    // mark.
    player.answerDialog ("Continue");
    EXPECT_EQ (player.shownDialog(), nullptr);
    expectBarShows (player, 2, false);
    EXPECT_TRUE (player.holds (player.presets().presets[2].values));

    // The load's changes, once delivered, must not mark the preset again.
    player.settle();
    expectBarShows (player, 2, false);

    // Without changes, no question.
    player.click (player.editor().prevPresetButton);
    EXPECT_EQ (player.shownDialog(), nullptr);
    expectBarShows (player, 1, false);
    // Neither the questions nor the discarded changes touch the file.
    EXPECT_EQ (readUserPresetsFile(), fileBefore);
}

TEST_F (PresetBarWithFocus, SavingAFactoryPresetAsksForANameAndSavesItTrimmed)
{
    enum class Answer
    {
        saveButton,
        returnKey,
        cancelButton,
        escapeKey,
        pressOutside
    };

    struct Case
    {
        const char* typed;
        Answer answer;
        const char* saved; // nullptr: nothing saved
    };

    // The name is trimmed at both ends only; inner double spaces stay. A name that is empty or all
    // blanks saves nothing, as do "Cancel", Escape and a press outside. A factory name such as
    // "Clean Boost" still becomes a separate user preset.
    const Case cases[] = {
        { "  Crunch Lead  ", Answer::saveButton, "Crunch Lead" },
        { " Edge  of  Break ", Answer::returnKey, "Edge  of  Break" },
        { "Clean Boost", Answer::saveButton, "Clean Boost" }, // a factory name makes a user preset
        { "    ", Answer::saveButton, nullptr },
        { "", Answer::returnKey, nullptr },
        { "Never", Answer::cancelButton, nullptr },
        { "Never", Answer::escapeKey, nullptr },
        { "Never", Answer::pressOutside, nullptr },
    };

    for (const auto& c : cases)
    {
        // The trace shows the typed text in quotes and the answer's enumerator number. For
        // example, "Never" with pressOutside reads "\"Never\", answer 4".
        SCOPED_TRACE (juce::String ("\"") + c.typed + "\", answer " + juce::String (static_cast<int> (c.answer)));
        auto& player = open();
        // The editor must hold the keyboard focus so that typing, Return and Escape reach the
        // prompt's field.
        ASSERT_TRUE (player.takeKeyboardFocus());
        player.modifySound();
        const auto values = player.presetValues();

        player.click (player.editor().savePresetButton);
        expectPrompt (player, "Save as User Preset", "Enter a name for the new user preset:", {});
        ASSERT_NE (player.promptField(), nullptr);
        EXPECT_TRUE (player.promptField()->hasKeyboardFocus (false)) << "the name field takes the keys";

        player.type (c.typed);
        // The field keeps the text exactly as typed; trimming happens only when the preset is
        // saved.
        EXPECT_EQ (player.promptField()->getText(), c.typed);

        switch (c.answer)
        {
            case Answer::saveButton:
                player.answerPrompt ("Save");
                break;
            case Answer::cancelButton:
                player.answerPrompt ("Cancel");
                break;
            case Answer::returnKey:
                player.key (juce::KeyPress (juce::KeyPress::returnKey));
                break;
            case Answer::escapeKey:
                player.key (juce::KeyPress (juce::KeyPress::escapeKey));
                break;
            case Answer::pressOutside:
                player.clickAt (outsideTheCards (player));
                break;
        }

        player.settle();
        EXPECT_EQ (player.shownPrompt(), nullptr);
        EXPECT_EQ (player.presetValues(), values) << "saving changes no parameter";

        if (c.saved != nullptr)
        {
            // The new preset is the only user preset, so it lands at index 9 and becomes current,
            // unmarked.
            expectBarShows (player, kFirstUser, false);
            EXPECT_EQ (player.editor().presetLabel.getText(), c.saved);
            EXPECT_EQ (player.userPresetNames(), juce::StringArray (c.saved));
            // The file holds exactly one entry, with the trimmed name and the values played at the
            // time of saving.
            EXPECT_EQ (readUserPresetsFile(), (std::vector<PresetOnDisk> { { c.saved, values } }));
            EXPECT_EQ (player.presets().presets[0].name, "Clean Boost") << "the factory preset stays";
        }
        else
        {
            // Nothing saved: still factory preset 1, still marked as changed.
            expectBarShows (player, 1, true);
            EXPECT_TRUE (player.userPresetNames().isEmpty());
            // Not even an empty file may be created when nothing is saved.
            EXPECT_FALSE (testing_helpers::userPresetsFile().exists()) << "nothing written";
        }

        players.clear();
        testing_helpers::removeUserPresets();
    }
}

TEST_F (PresetBar, OverwriteYesStoresTheValuesOfNowInTheCurrentUserPreset)
{
    auto& player = open (kTwoUserPresets);
    walkTo (player, kFirstUser);
    player.modifySound();
    player.click (player.editor().bypassModeToggle);
    player.settle();
    const auto values = player.presetValues();
    // The toggle ensures the values really differ from Lead's, so the overwrite can be seen in the
    // file.
    ASSERT_NE (values, kTwoUserPresets[0].values);

    player.click (player.editor().savePresetButton);
    expectDialog (player, "Overwrite Preset", "Overwrite 'Lead'?", { "Yes", "No" });
    player.answerDialog ("Yes");
    player.settle();

    EXPECT_EQ (player.shownDialog(), nullptr);
    EXPECT_EQ (player.shownPrompt(), nullptr);
    expectBarShows (player, kFirstUser, false);
    EXPECT_EQ (player.userPresetNames(), juce::StringArray ("Lead", "Rhythm"));
    // Lead's values are replaced in place; Rhythm and the order of the entries are untouched.
    EXPECT_EQ (readUserPresetsFile(), withReplaced (kTwoUserPresets, 0, { "Lead", values }));
    EXPECT_EQ (player.presetValues(), values);
}

TEST_F (PresetBar, OverwriteNoOffersTheNameWithCopyAndSavesANewPreset)
{
    enum class Then
    {
        saveAsOffered,
        cancelPrompt,
        pressOutsideQuestion
    };

    for (const auto then : { Then::saveAsOffered, Then::cancelPrompt, Then::pressOutsideQuestion })
    {
        SCOPED_TRACE (static_cast<int> (then));
        auto& player = open (kTwoUserPresets);
        walkTo (player, 10);
        player.modifySound();
        const auto values = player.presetValues();

        player.click (player.editor().savePresetButton);
        expectDialog (player, "Overwrite Preset", "Overwrite 'Rhythm'?", { "Yes", "No" });

        if (then == Then::pressOutsideQuestion)
        {
            // This press lies away from the question's card. It dismisses the question as if
            // answered with neither button, so no name prompt follows.
            player.clickAt ({ 5, 700 });
            player.settle();
            EXPECT_EQ (player.shownDialog(), nullptr);
            EXPECT_EQ (player.shownPrompt(), nullptr) << "no prompt follows";
            expectBarShows (player, 10, true);
            EXPECT_EQ (readUserPresetsFile(), kTwoUserPresets);
        }
        else
        {
            player.answerDialog ("No");
            EXPECT_EQ (player.shownDialog(), nullptr) << "the question is gone";
            expectPrompt (player, "Save as New Preset", "Enter a name for the new preset:", "Rhythm Copy");
            // The prompt is in front of every other child of the editor.
            EXPECT_EQ (testing_helpers::frontChild (player.editor()), player.editor().namePromptDialog.get());

            player.answerPrompt (then == Then::saveAsOffered ? "Save" : "Cancel");
            player.settle();
            EXPECT_EQ (player.shownPrompt(), nullptr);

            if (then == Then::saveAsOffered)
            {
                // "Rhythm Copy" is appended after Lead and Rhythm, so it becomes index 11.
                expectBarShows (player, 11, false);
                EXPECT_EQ (player.editor().presetLabel.getText(), "Rhythm Copy");
                auto expected = kTwoUserPresets;
                expected.push_back ({ "Rhythm Copy", values });
                EXPECT_EQ (readUserPresetsFile(), expected);
            }
            else
            {
                expectBarShows (player, 10, true);
                EXPECT_EQ (readUserPresetsFile(), kTwoUserPresets);
            }
        }

        EXPECT_EQ (player.presetValues(), values);
        players.clear();
        testing_helpers::removeUserPresets();
    }
}

TEST_F (PresetBarWithFocus, ANameOfAnotherUserPresetReplacesThatPresetWithoutAQuestion)
{
    struct Case
    {
        const char* what;
        int startAt;
        bool throughOverwriteNo;
        const char* typed;
        size_t replaced;
    };

    // From factory preset 1, typing "Rhythm" replaces user entry 1, and the bar ends at 9 + 1 =
    // 10. From Lead at 9, "No" leads to the prompt, and "Clean" replaces entry 2, ending at 9 + 2
    // = 11.
    const Case cases[] = {
        { "from a factory preset", 1, false, "Rhythm", 1 },
        { "from the save-as prompt of another user preset", kFirstUser, true, "Clean", 2 },
    };

    const std::vector<PresetOnDisk> presets { userPreset ("Lead", 0.25f), userPreset ("Rhythm", 0.5f),
                                              userPreset ("Clean", 0.125f) };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto& player = open (presets);
        ASSERT_TRUE (player.takeKeyboardFocus());
        walkTo (player, c.startAt);
        player.modifySound();
        const auto values = player.presetValues();

        player.click (player.editor().savePresetButton);

        // From a user preset, "Save" asks about overwriting first; "No" brings the name prompt.
        if (c.throughOverwriteNo)
            player.answerDialog ("No");

        ASSERT_NE (player.shownPrompt(), nullptr);
        player.type (c.typed); // replaces the selected offer
        player.key (juce::KeyPress (juce::KeyPress::returnKey));
        player.settle();

        EXPECT_EQ (player.shownPrompt(), nullptr);
        EXPECT_EQ (player.shownDialog(), nullptr) << "no overwrite question";
        expectBarShows (player, kFirstUser + static_cast<int> (c.replaced), false);
        // Replacing keeps the list's names and order; only the values of the named entry change.
        EXPECT_EQ (player.userPresetNames(), juce::StringArray ("Lead", "Rhythm", "Clean"));
        EXPECT_EQ (readUserPresetsFile(), withReplaced (presets, c.replaced, { c.typed, values }));

        players.clear();
        testing_helpers::removeUserPresets();
    }
}

TEST_F (PresetBar, DeleteAsksThenRemovesTheCurrentUserPresetAndKeepsTheSound)
{
    enum class Answer
    {
        yes,
        no,
        pressOutside
    };

    struct Case
    {
        Answer answer;
        bool modified;
    };

    // "Yes" is tried both with and without unsaved changes. "No" is tried with changes, to show
    // the mark survives. A press outside is tried without changes.
    const Case cases[] = {
        { Answer::yes, false }, { Answer::yes, true }, { Answer::no, true }, { Answer::pressOutside, false }
    };

    for (const auto& c : cases)
    {
        // The trace reads as the answer's enumerator number, with ", modified" added when the
        // sound was changed first.
        SCOPED_TRACE (juce::String (static_cast<int> (c.answer)) + (c.modified ? ", modified" : ""));
        auto& player = open (kTwoUserPresets);
        walkTo (player, 10);

        if (c.modified)
            player.modifySound();

        const auto values = player.presetValues();

        player.click (player.editor().deletePresetButton);
        expectDialog (player, "Delete Preset", "Delete 'Rhythm'? This cannot be undone.", { "Yes", "No" });

        switch (c.answer)
        {
            case Answer::yes:
                player.answerDialog ("Yes");
                break;
            case Answer::no:
                player.answerDialog ("No");
                break;
            case Answer::pressOutside:
                // A press on "Delete" itself while its question is shown must only dismiss the
                // question, not ask again.
                player.clickAt (juce::Point<int> (player.editor().deletePresetButton.getBounds().getCentre()));
                break;
        }

        player.settle();
        EXPECT_EQ (player.shownDialog(), nullptr);
        EXPECT_EQ (player.presetValues(), values) << "a delete changes no parameter";

        if (c.answer == Answer::yes)
        {
            // The last factory preset is current, but not applied: the
            // deleted preset's values still play, so the plate says so.
            expectBarShows (player, 8, true);
            EXPECT_EQ (player.editor().presetLabel.getText(), "Full Brakka");
            EXPECT_EQ (player.userPresetNames(), juce::StringArray ("Lead"));
            // Only Lead remains in the file; Rhythm's entry is gone.
            EXPECT_EQ (readUserPresetsFile(), (std::vector<PresetOnDisk> { kTwoUserPresets[0] }));
        }
        else
        {
            // Declined or dismissed, the bar stays on Rhythm and stays marked exactly when the
            // sound was changed.
            expectBarShows (player, 10, c.modified);
            EXPECT_EQ (readUserPresetsFile(), kTwoUserPresets);
        }

        players.clear();
        testing_helpers::removeUserPresets();
    }
}

TEST_F (PresetBar, AHostProgramChangeShowsTheProgramAndLeavesNoDeleteForIt)
{
    auto& player = open (kTwoUserPresets);
    walkTo (player, kFirstUser);
    player.modifySound();

    // The host picks "Mild Drive" of "Modern" on a thread of its own.
    testing_helpers::callFromAHostThread ([&player] { player.processor().setCurrentProgram (4); });
    // Lets the program change made on the host's thread reach the editor before the bar is
    // checked.
    player.settle();

    EXPECT_EQ (player.presets().currentPreset, 4);
    EXPECT_TRUE (player.holds (player.presets().presets[4].values));
    // The host's load drops the earlier changes, so factory index 4 shows unmarked and "Delete"
    // goes disabled.
    expectBarShows (player, 4, false);
    EXPECT_EQ (player.editor().presetLabel.getText(), "Mild Drive") << "the program's name, without a marker";
    EXPECT_FALSE (player.editor().deletePresetButton.isEnabled());

    // The disabled "Delete" takes no click, and nothing is deleted.
    player.click (player.editor().deletePresetButton);
    player.settle();
    EXPECT_EQ (player.shownDialog(), nullptr);
    EXPECT_EQ (player.userPresetNames(), juce::StringArray ("Lead", "Rhythm"));
    EXPECT_EQ (readUserPresetsFile(), kTwoUserPresets);

    // "Save" treats it as the factory preset it is.
    player.click (player.editor().savePresetButton);
    // From a factory program, "Save" asks for a new name instead of offering to overwrite.
    expectPrompt (player, "Save as User Preset", "Enter a name for the new user preset:", {});
    player.answerPrompt ("Cancel");
    EXPECT_EQ (readUserPresetsFile(), kTwoUserPresets);
}

TEST_F (PresetBar, ACommandRunWhileTheBrowserIsShownRefreshesIt)
{
    // Neither the mouse nor the keys reach the bar under the browser; a
    // command that runs all the same (the button clicked from code) leaves
    // the browser marking the new current preset.
    auto& player = open (kTwoUserPresets);
    walkTo (player, kFirstUser);

    // A click on the name plate opens the browser on the USER category. Its currentIndex 0 is
    // Lead, counted within the user presets.
    player.click (player.editor().presetLabel);
    auto& browser = player.editor().presetBrowser;
    ASSERT_TRUE (browser.isVisible());
    EXPECT_EQ (browser.currentIndex, 0);

    // triggerClick runs the button's command directly, past the browser that covers the bar.
    player.editor().nextPresetButton.triggerClick();
    player.settle();

    expectBarShows (player, 10, false);
    EXPECT_TRUE (browser.isVisible());
    EXPECT_FALSE (browser.currentIsFactory);
    // Rhythm is index 1 within the user presets, which is index 10 in the whole list.
    EXPECT_EQ (browser.currentIndex, 1) << "the open browser marks the new current preset";
    EXPECT_EQ (browser.selectedLeft, PresetBrowserPanel::userRowId);
}
