// Two instances of the plug-in, each with its editor open in a window of its
// own, saving and deleting user presets in turn in the one presets file: no
// preset that either saved is lost on disk, and each editor lists what its
// own instance holds. The names are typed, so the windows take the keyboard
// focus in turn.

#include "helpers/EditorPlayer.h"

#include <gtest/gtest.h>

namespace
{
    using testing_helpers::EditorPlayer;
    using testing_helpers::PresetOnDisk;
    using testing_helpers::readUserPresetsFile;

    using TwoEditorsOneFileWithFocus = testing_helpers::EditorPlayerTest;

    // Saves the sound of now under a new name through the name prompt: the
    // one offered for a factory preset, or the save-as prompt after "No" to
    // overwriting a user preset. Returns what was saved.
    PresetOnDisk saveAsNew (EditorPlayer& player, const juce::String& name)
    {
        EXPECT_TRUE (player.takeKeyboardFocus());
        const bool userPresetCurrent = player.presets().currentPreset >= player.presets().numFactoryPresets;

        player.click (player.editor().savePresetButton);

        if (userPresetCurrent)
            player.answerDialog ("No");

        EXPECT_NE (player.shownPrompt(), nullptr);
        player.type (name);
        player.key (juce::KeyPress (juce::KeyPress::returnKey));
        player.settle();

        EXPECT_EQ (player.editor().presetLabel.getText(), name);
        return { name, player.presetValues() };
    }

    void deleteCurrent (EditorPlayer& player)
    {
        player.click (player.editor().deletePresetButton);
        player.answerDialog ("Yes");
        player.settle();
    }

    // What the player sees under USER in the browser, which is then closed.
    juce::StringArray userRowsInBrowser (EditorPlayer& player)
    {
        player.click (player.editor().presetLabel);
        player.clickAt ({ 35 + 60, 210 + 32 + 26 * 4 + 13 }); // USER, at the Medium size
        const auto rows = player.browserRows();
        player.clickAt ({ 5, 5 });
        return rows;
    }
}

TEST_F (TwoEditorsOneFileWithFocus, SavingAndDeletingInTurnLosesNoPresetAndEachListsItsOwn)
{
    auto& a = open();
    auto& b = open();

    const auto alpha = saveAsNew (a, "Alpha");
    EXPECT_EQ (readUserPresetsFile(), (std::vector<PresetOnDisk> { alpha }));

    b.click (b.editor().oversamplingSelector);
    const auto bravo = saveAsNew (b, "Bravo");
    EXPECT_EQ (readUserPresetsFile(), (std::vector<PresetOnDisk> { alpha, bravo })) << "Alpha stays";

    a.modifySound();
    const auto charlie = saveAsNew (a, "Charlie");
    EXPECT_EQ (readUserPresetsFile(), (std::vector<PresetOnDisk> { alpha, bravo, charlie })) << "Bravo stays";

    deleteCurrent (b);
    EXPECT_EQ (readUserPresetsFile(), (std::vector<PresetOnDisk> { alpha, charlie })) << "only Bravo goes";

    // A overwrites Charlie with the sound of now.
    a.modifySound();
    a.click (a.editor().savePresetButton);
    a.answerDialog ("Yes");
    a.settle();
    const PresetOnDisk newCharlie { "Charlie", a.presetValues() };
    ASSERT_NE (newCharlie, charlie);
    EXPECT_EQ (readUserPresetsFile(), (std::vector<PresetOnDisk> { alpha, newCharlie }));

    // B saves again, then A deletes Alpha after picking it in its browser.
    b.modifySound();
    const auto delta = saveAsNew (b, "Delta");
    EXPECT_EQ (readUserPresetsFile(), (std::vector<PresetOnDisk> { alpha, newCharlie, delta }));

    a.click (a.editor().presetLabel);
    a.clickAt ({ 35 + 250, 210 + 32 + 13 }); // the first user preset
    ASSERT_EQ (a.editor().presetLabel.getText(), "Alpha");
    deleteCurrent (a);
    EXPECT_EQ (readUserPresetsFile(), (std::vector<PresetOnDisk> { newCharlie, delta }));

    // Each editor lists what its own instance holds.
    EXPECT_EQ (a.userPresetNames(), juce::StringArray ("Charlie"));
    EXPECT_EQ (b.userPresetNames(), juce::StringArray ("Delta"));
    EXPECT_EQ (userRowsInBrowser (a), juce::StringArray ("Charlie"));
    EXPECT_EQ (userRowsInBrowser (b), juce::StringArray ("Delta"));

    // A new instance finds both on disk, with their values.
    auto& c = open();
    EXPECT_EQ (c.userPresetNames(), juce::StringArray ("Charlie", "Delta"));
    EXPECT_EQ (userRowsInBrowser (c), juce::StringArray ("Charlie", "Delta"));
}
