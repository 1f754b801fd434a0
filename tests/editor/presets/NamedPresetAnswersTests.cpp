// A question of the preset bar names a preset, and its answer acts on that
// preset only: not on one that became current meanwhile (the host can change
// the program while the question is up), and not on another preset that
// happens to bear the same name. The name that the prompt offers for a copy
// never replaces a preset. Answered with the keyboard through the window.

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

    using NamedPresetAnswersWithFocus = testing_helpers::EditorPlayerTest;

    constexpr int kLead = 9;
    constexpr int kModernMildDrive = 4;

    const std::vector<PresetOnDisk> kLeadAndRhythm = testing_helpers::leadAndRhythm();

    // Moves the keyboard focus with Tab to the shown dialog's button of that
    // text and presses Return on it.
    void answerWithTheKeyboard (EditorPlayer& player, const juce::String& buttonText)
    {
        auto* dialog = player.shownDialog();
        ASSERT_NE (dialog, nullptr);
        auto* button = testing_helpers::findButton (*dialog, buttonText);
        ASSERT_NE (button, nullptr);

        for (int i = 0; i < 30 && ! button->hasKeyboardFocus (false); ++i)
            player.key (juce::KeyPress (juce::KeyPress::tabKey));

        ASSERT_TRUE (button->hasKeyboardFocus (false)) << buttonText;
        player.key (juce::KeyPress (juce::KeyPress::returnKey));
        player.settle();
    }

    // The name offered by the save-as prompt after "No" to overwriting, taken
    // as it is with Return; returns the name offered.
    juce::String acceptTheOfferedCopyName (EditorPlayer& player)
    {
        player.click (player.editor().savePresetButton);
        answerWithTheKeyboard (player, "No");

        auto* field = player.promptField();

        if (player.shownPrompt() == nullptr || field == nullptr)
        {
            ADD_FAILURE() << "no save-as prompt";
            return {};
        }

        const auto offered = field->getText();
        player.key (juce::KeyPress (juce::KeyPress::returnKey));
        player.settle();
        return offered;
    }
}

TEST_F (NamedPresetAnswersWithFocus, AnAnswerAfterTheHostChangedTheProgramDoesNothing)
{
    enum class Question
    {
        remove,
        overwrite,
        copyAfterNo
    };

    struct Case
    {
        const char* what;
        Question question;
        const char* answer;
    };

    const Case cases[] = {
        { "Delete 'Lead'?, Yes", Question::remove, "Yes" },
        { "Overwrite 'Lead'?, Yes", Question::overwrite, "Yes" },
        { "Overwrite 'Lead'?, No", Question::overwrite, "No" },
        { "Overwrite 'Lead'?, No, then the copy's name", Question::copyAfterNo, nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto& player = open (kLeadAndRhythm);
        ASSERT_TRUE (player.takeKeyboardFocus());
        player.stepBackTo (kLead);
        player.modifySound();

        player.click (c.question == Question::remove ? player.editor().deletePresetButton
                                                     : player.editor().savePresetButton);
        ASSERT_NE (player.shownDialog(), nullptr);
        EXPECT_TRUE (player.shownDialog()->getMessageText().contains ("'Lead'"));

        if (c.question == Question::copyAfterNo)
        {
            answerWithTheKeyboard (player, "No");
            ASSERT_NE (player.promptField(), nullptr);
            EXPECT_EQ (player.promptField()->getText(), "Lead Copy");
        }

        // The host picks "Mild Drive" of "Modern" while the question is up.
        testing_helpers::callFromAHostThread ([&player] { player.processor().setCurrentProgram (kModernMildDrive); });
        player.settle();

        if (c.question == Question::copyAfterNo)
        {
            player.key (juce::KeyPress (juce::KeyPress::returnKey));
            player.settle();
        }
        else
        {
            answerWithTheKeyboard (player, c.answer);
        }

        EXPECT_EQ (player.shownDialog(), nullptr) << "the question closes";
        EXPECT_EQ (player.shownPrompt(), nullptr) << "and asks nothing further";
        EXPECT_EQ (player.userPresetNames(), juce::StringArray ("Lead", "Rhythm"));
        EXPECT_EQ (readUserPresetsFile(), kLeadAndRhythm);
        EXPECT_EQ (player.presets().currentPreset, kModernMildDrive);
        EXPECT_TRUE (player.holds (player.presets().presets[kModernMildDrive].values));
        EXPECT_EQ (player.editor().presetLabel.getText(), "Mild Drive");
        EXPECT_FALSE (player.editor().presetLabel.isDirty());

        players.clear();
        testing_helpers::removeUserPresets();
    }
}

TEST_F (NamedPresetAnswersWithFocus, TheOfferedCopyNameIsOneNoUserPresetHas)
{
    auto& player = open (kLeadAndRhythm);
    ASSERT_TRUE (player.takeKeyboardFocus());
    player.stepBackTo (kLead);
    const auto leadValues = player.presetValues();

    // Three times from "Lead", which stays as it is: three copies.
    std::vector<PresetOnDisk> expected = kLeadAndRhythm;

    for (const juce::String offered : { "Lead Copy", "Lead Copy 2", "Lead Copy 3" })
    {
        SCOPED_TRACE (offered);
        EXPECT_EQ (acceptTheOfferedCopyName (player), offered);
        expected.push_back ({ offered, leadValues });

        EXPECT_EQ (player.editor().presetLabel.getText(), offered);
        EXPECT_EQ (readUserPresetsFile(), expected);
        player.stepBackTo (kLead);
    }

    // From a copy, the copy's own name is the stem.
    player.click (player.editor().nextPresetButton);
    player.click (player.editor().nextPresetButton);
    ASSERT_EQ (player.editor().presetLabel.getText(), "Lead Copy");
    EXPECT_EQ (acceptTheOfferedCopyName (player), "Lead Copy Copy");
    expected.push_back ({ "Lead Copy Copy", leadValues });
    EXPECT_EQ (readUserPresetsFile(), expected);
}

TEST_F (NamedPresetAnswersWithFocus, OverwritingOrDeletingTheSecondOfTwoAlikeNamedPresetsLeavesTheFirst)
{
    // A hand-merged file with two presets named "Dup".
    const std::vector<PresetOnDisk> twoDups { userPreset ("Dup", 0.25f, 1.0f, 2.0f),
                                              userPreset ("Dup", 0.5f, 2.0f, 1.0f) };
    constexpr int kSecondDup = 10;

    for (const char* button : { "Save", "Delete" })
    {
        SCOPED_TRACE (button);
        auto& player = open (twoDups);
        ASSERT_TRUE (player.takeKeyboardFocus());
        player.stepBackTo (kSecondDup);
        player.modifySound();
        const auto values = player.presetValues();
        const bool overwrite = juce::String (button) == "Save";

        player.click (overwrite ? player.editor().savePresetButton : player.editor().deletePresetButton);
        answerWithTheKeyboard (player, "Yes");

        if (overwrite)
        {
            EXPECT_EQ (readUserPresetsFile(), (std::vector<PresetOnDisk> { twoDups[0], { "Dup", values } }));
            EXPECT_EQ (player.presets().currentPreset, kSecondDup) << "the preset the player is on";
            EXPECT_FALSE (player.editor().presetLabel.isDirty());
        }
        else
        {
            EXPECT_EQ (readUserPresetsFile(), (std::vector<PresetOnDisk> { twoDups[0] }));
        }

        ASSERT_GT (player.presets().presets.size(), static_cast<size_t> (kLead));
        EXPECT_TRUE (player.presets().presets[kLead].values == twoDups[0].values) << "the first, in the list too";

        players.clear();
        testing_helpers::removeUserPresets();
    }
}
