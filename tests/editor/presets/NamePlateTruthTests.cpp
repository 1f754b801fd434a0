// The name plate names the preset whose values play, with "* " whenever the
// sound differs from that preset's stored values, on every road to a change:
// the window closed and opened again, a host's program change, a restored
// session, and a pick in the browser, which moves the host's program too.

#include "engine/ParameterIDs.h"
#include "helpers/EditorPlayer.h"
#include "helpers/HostNotifications.h"
#include "helpers/MessageLoop.h"
#include "helpers/Mouse.h"

#include <gtest/gtest.h>

namespace
{
    using testing_helpers::EditorHarness;
    using testing_helpers::EditorPlayer;
    using testing_helpers::PresetOnDisk;
    using testing_helpers::readUserPresetsFile;
    using testing_helpers::userPreset;

    using NamePlate = testing_helpers::EditorPlayerTest;

    constexpr int kMildDriveVintage = 1;
    constexpr int kMildDriveModern = 4;
    constexpr int kFullBrakkaModern = 5;
    constexpr int kFirstUser = 9;

    // The browser's card and rows in the Medium window.
    constexpr int kCardX = 35;
    constexpr int kListTop = 210 + 32;

    juce::Point<int> leftRow (int row)
    {
        return { kCardX + 60, kListTop + 26 * row + 13 };
    }

    juce::Point<int> rightRow (int row)
    {
        return { kCardX + 250, kListTop + 26 * row + 13 };
    }

    // What the bar shows, as one value to compare.
    struct Plate
    {
        juce::String name;
        bool marked;
        bool deleteEnabled;

        bool operator== (const Plate& other) const
        {
            return name == other.name && marked == other.marked && deleteEnabled == other.deleteEnabled;
        }
    };

    std::ostream& operator<< (std::ostream& os, const Plate& plate)
    {
        return os << (plate.marked ? "\"* " : "\"") << plate.name << "\", Delete "
                  << (plate.deleteEnabled ? "enabled" : "disabled");
    }

    Plate plateOf (const Tarnhowl2Editor& editor)
    {
        EXPECT_EQ (editor.presetDirty.load(), editor.presetLabel.isDirty()) << "the flag and the marker agree";
        return { editor.presetLabel.getText(), editor.presetLabel.isDirty(), editor.deletePresetButton.isEnabled() };
    }

    void stepBackTo (EditorPlayer& player, int index)
    {
        for (int i = 0; i < 40 && player.presets().currentPreset != index; ++i)
            player.click (player.editor().prevPresetButton);

        ASSERT_EQ (player.presets().currentPreset, index);
        player.settle();
    }

    // The host's program change, made on a thread of the host's own.
    void hostSelectsProgram (EditorPlayer& player, int program)
    {
        testing_helpers::callFromAHostThread ([&player, program] { player.processor().setCurrentProgram (program); });
        player.settle();
    }

    juce::MemoryBlock stateOf (juce::AudioProcessor& processor)
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        return block;
    }

    // The same values as "Mild Drive" of "Modern", saved by a player under a
    // name of their own.
    const PresetOnDisk kModernMildDriveByHand { "My Mild",
                                                { { ParamIDs::drive, 0.45f },
                                                  { ParamIDs::tone, 0.60f },
                                                  { ParamIDs::level, 0.50f },
                                                  { ParamIDs::diodeMode, 1.0f },
                                                  { ParamIDs::oversampling, 0.0f },
                                                  { ParamIDs::bypassMode, 0.0f } } };

    const std::vector<PresetOnDisk> kUserPresets { userPreset ("Lead", 0.25f, 1.0f, 2.0f), kModernMildDriveByHand };
}

TEST_F (NamePlate, TheMarkerSurvivesClosingTheWindowAndAStepStillAsks)
{
    auto& player = open();
    auto& harness = player.editorHarness();

    // Drive turned with the mouse.
    const auto knob = testing_helpers::mouse::centreOf (player.editor(), player.editor().driveKnob);
    testing_helpers::mouse::drag (player.editor(), knob, knob.translated (0, -60));
    player.settle();
    const auto changed = player.presetValues();
    ASSERT_GT (player.raw (ParamIDs::drive), 0.4f + 0.01f);
    EXPECT_EQ (plateOf (player.editor()), (Plate { "Mild Drive", true, false }));

    harness.closeEditor();
    harness.reopenEditor (EditorHarness::Window::desktop);

    EXPECT_EQ (plateOf (player.editor()), (Plate { "Mild Drive", true, false }));

    // ">" asks before the changes go; "Cancel" keeps them.
    player.click (player.editor().nextPresetButton);
    ASSERT_NE (player.shownDialog(), nullptr);
    EXPECT_EQ (player.shownDialog()->getTitleText(), "Unsaved Changes");
    player.answerDialog ("Cancel");
    player.settle();

    EXPECT_EQ (player.presets().currentPreset, kMildDriveVintage);
    EXPECT_EQ (player.presetValues(), changed);
    EXPECT_EQ (plateOf (player.editor()), (Plate { "Mild Drive", true, false }));
}

TEST_F (NamePlate, AHostProgramChangeShowsTheProgramUnmarkedWhetherOrNotAValueMoved)
{
    struct Case
    {
        const char* what;
        int userPreset; // the preset the player is on
        bool modified; // and has changed
        bool browserOpen; // with the browser showing
    };

    const Case cases[] = {
        { "from a changed Lead", kFirstUser, true, false },
        { "from a changed Lead, browser open", kFirstUser, true, true },
        // The program's values are those that play already: no value moves.
        { "from its own values under another name", kFirstUser + 1, false, false },
        { "from its own values under another name, browser open", kFirstUser + 1, false, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto& player = open (kUserPresets);
        stepBackTo (player, c.userPreset);

        if (c.modified)
            player.modifySound();

        if (c.browserOpen)
            player.click (player.editor().presetLabel);

        hostSelectsProgram (player, kMildDriveModern);

        EXPECT_EQ (player.presets().currentPreset, kMildDriveModern);
        EXPECT_TRUE (player.holds (player.presets().presets[kMildDriveModern].values));
        EXPECT_EQ (plateOf (player.editor()), (Plate { "Mild Drive", false, false }));
        EXPECT_EQ (player.processor().getCurrentProgram(), kMildDriveModern);

        auto& browser = player.editor().presetBrowser;
        EXPECT_EQ (browser.isVisible(), c.browserOpen);

        if (c.browserOpen)
        {
            EXPECT_TRUE (browser.currentIsFactory) << "the open browser marks the program";
            EXPECT_EQ (browser.currentIndex, kMildDriveModern);
            player.clickAt ({ 5, 5 });
            ASSERT_FALSE (browser.isVisible());
        }

        // Nothing unsaved: ">" steps at once.
        player.click (player.editor().nextPresetButton);
        EXPECT_EQ (player.shownDialog(), nullptr);
        EXPECT_EQ (player.presets().currentPreset, kFullBrakkaModern);
        EXPECT_EQ (readUserPresetsFile(), kUserPresets);

        players.clear();
        testing_helpers::removeUserPresets();
    }
}

TEST_F (NamePlate, ARestoredSessionIsMarkedWhenItsValuesAreNotThoseOfTheNamedPreset)
{
    struct Case
    {
        const char* what;
        bool otherValues; // the session's values differ from Mild Drive's
        bool windowOpen; // the window is open during the restore
    };

    const Case cases[] = {
        { "other values, window open", true, true },
        { "other values, window opened after (a restart)", true, false },
        { "Mild Drive's values, window open", false, true },
        { "Mild Drive's values, window opened after (a restart)", false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);

        // The session was saved from an instance with these values; another
        // instance, with a preset changed away, takes it over.
        Tarnhowl2Processor saved;

        if (c.otherValues)
        {
            auto* drive = saved.apvts.getParameter (ParamIDs::drive);
            drive->setValueNotifyingHost (drive->convertTo0to1 (0.7f));
        }

        const auto session = stateOf (saved);

        auto& player = open();
        player.modifySound();
        auto& harness = player.editorHarness();

        if (! c.windowOpen)
            harness.closeEditor();

        testing_helpers::callFromAHostThread (
            [&player, &session]
            { player.processor().setStateInformation (session.getData(), static_cast<int> (session.getSize())); });

        if (! c.windowOpen)
            harness.reopenEditor (EditorHarness::Window::desktop);

        player.settle();
        EXPECT_EQ (plateOf (player.editor()), (Plate { "Mild Drive", c.otherValues, false }));
        EXPECT_EQ (player.presets().isPresetDirty(), c.otherValues);

        players.clear();
        testing_helpers::removeUserPresets();
    }
}

TEST_F (NamePlate, APickInTheBrowserMovesTheHostsProgramToAFactoryPreset)
{
    auto& player = open (kUserPresets);
    testing_helpers::HostNotifications host (player.processor());
    EXPECT_EQ (player.processor().getCurrentProgram(), kMildDriveVintage) << "the program a new instance applies";

    // "Full Brakka" under "Modern".
    player.click (player.editor().presetLabel);
    player.clickAt (leftRow (2));
    player.clickAt (rightRow (2));
    player.settle();

    EXPECT_EQ (player.presets().currentPreset, kFullBrakkaModern);
    EXPECT_EQ (player.processor().getCurrentProgram(), kFullBrakkaModern);
    EXPECT_EQ (host.programChanges(), 1) << "the host is told";
    EXPECT_EQ (plateOf (player.editor()), (Plate { "Full Brakka", false, false }));

    // A user preset is no program: the host keeps the last one.
    player.click (player.editor().presetLabel);
    player.clickAt (leftRow (4));
    player.clickAt (rightRow (0));
    player.settle();

    EXPECT_EQ (player.presets().currentPreset, kFirstUser);
    EXPECT_EQ (player.processor().getCurrentProgram(), kFullBrakkaModern);
    EXPECT_EQ (host.programChanges(), 1);

    // A step onto a factory preset moves it as well.
    stepBackTo (player, 8);
    EXPECT_EQ (player.processor().getCurrentProgram(), 8);
    EXPECT_EQ (host.programChanges(), 2);
}
