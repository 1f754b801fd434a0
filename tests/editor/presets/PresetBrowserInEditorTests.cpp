// The preset browser as the player meets it in the editor: opened from the
// name plate on the current preset's category, folding FACTORY, scrolling
// the user presets at the Medium size, presses that hit nothing, closing,
// and picking a preset with and without unsaved changes. After each, the
// presets file on disk and the parameter values are checked. The panel's
// geometry and input tables are its own (PresetBrowserPanelTests); here each
// path through the editor is played once.

#include "PaintProbes.h"
#include "engine/ParameterIDs.h"
#include "helpers/EditorPlayer.h"
#include "helpers/Snapshot.h"

#include <gtest/gtest.h>

namespace
{
    using testing_helpers::EditorPlayer;
    using testing_helpers::PresetOnDisk;
    using testing_helpers::readUserPresetsFile;
    using testing_helpers::userPreset;
    using testing_helpers::mouse::Button;
    using Point = juce::Point<int>;

    using PresetBrowserInEditor = testing_helpers::EditorPlayerTest;
    using PresetBrowserInEditorWithFocus = testing_helpers::EditorPlayerTest;

    // The card in the Medium window, 450 x 780.
    const juce::Rectangle<int> kCard { 35, 210, 380, 360 };
    constexpr int kListTop = 210 + 32;

    Point leftRow (int row)
    {
        return { kCard.getX() + 60, kListTop + 26 * row + 13 };
    }

    Point rightRow (int row)
    {
        return { kCard.getX() + 250, kListTop + 26 * row + 13 };
    }

    std::vector<PresetOnDisk> userPresets (int count)
    {
        std::vector<PresetOnDisk> presets;

        for (int i = 0; i < count; ++i)
            presets.push_back (userPreset ("User " + juce::String (i + 1), static_cast<float> (i % 8) / 8.0f));

        return presets;
    }

    std::vector<int> leftIds (const PresetBrowserPanel& browser)
    {
        std::vector<int> ids;

        for (const auto& row : browser.leftRows)
            ids.push_back (row.id);

        return ids;
    }

    PresetBrowserPanel& openBrowser (EditorPlayer& player, Button button = Button::left)
    {
        player.click (player.editor().presetLabel, button);
        return player.editor().presetBrowser;
    }

    const std::vector<PresetOnDisk> kThreeUserPresets { userPreset ("Lead", 0.25f, 1.0f, 2.0f),
                                                        userPreset ("Rhythm", 0.5f, 2.0f, 1.0f),
                                                        userPreset ("Clean", 0.125f, 0.0f, 0.0f) };
}

TEST_F (PresetBrowserInEditor, TheNamePlateOpensItOverTheWholeWindowOnTheCurrentPresetsCategory)
{
    struct Case
    {
        int current;
        Button button;
        int selectedLeft;
        bool currentIsFactory;
        int currentIndex;
        juce::StringArray rows;
    };

    const juce::StringArray presetsOfOneMode { "Clean Boost", "Mild Drive", "Full Brakka" };
    const Case cases[] = {
        { 1, Button::left, PresetBrowserPanel::vintageRowId, true, 1, presetsOfOneMode },
        { 5, Button::right, PresetBrowserPanel::modernRowId, true, 5, presetsOfOneMode },
        { 6, Button::middle, PresetBrowserPanel::openRowId, true, 6, presetsOfOneMode },
        { 10, Button::left, PresetBrowserPanel::userRowId, false, 1, { "Lead", "Rhythm", "Clean" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.current);
        auto& player = open (kThreeUserPresets);

        while (player.presets().currentPreset != c.current)
            player.click (player.editor().nextPresetButton);

        const auto values = player.presetValues();
        auto& browser = openBrowser (player, c.button);

        EXPECT_TRUE (browser.isVisible());
        EXPECT_EQ (browser.getBounds(), player.editor().getLocalBounds());
        EXPECT_EQ (testing_helpers::frontChild (player.editor()), &browser) << "above the panels and the dialogs";
        EXPECT_EQ (browser.factoryPresets.size(), 9u);
        ASSERT_EQ (browser.userPresets.size(), 3u);
        EXPECT_EQ (browser.userPresets[2].name, "Clean");
        EXPECT_EQ (browser.userPresets[2].values, kThreeUserPresets[2].values);
        EXPECT_EQ (leftIds (browser), (std::vector<int> { 1, 2, 3, 4, 5 }));
        EXPECT_EQ (browser.selectedLeft, c.selectedLeft);
        EXPECT_EQ (browser.currentIsFactory, c.currentIsFactory);
        EXPECT_EQ (browser.currentIndex, c.currentIndex);
        EXPECT_EQ (player.browserRows(), c.rows);
        EXPECT_EQ (browser.scrollOffset, 0);

        // Opening it loads nothing and writes nothing.
        EXPECT_EQ (player.presets().currentPreset, c.current);
        EXPECT_EQ (player.presetValues(), values);
        EXPECT_EQ (readUserPresetsFile(), kThreeUserPresets);

        players.clear();
        testing_helpers::removeUserPresets();
    }
}

TEST_F (PresetBrowserInEditor, FactoryFoldsAndUnfoldsAndStaysSoForTheNextOpening)
{
    auto& player = open (kThreeUserPresets);
    auto& browser = openBrowser (player);
    const auto values = player.presetValues();

    // Folding with a diode mode selected selects FACTORY, which lists every
    // factory preset under its category.
    player.clickAt (leftRow (0));
    EXPECT_FALSE (browser.factoryExpanded);
    EXPECT_EQ (leftIds (browser), (std::vector<int> { 1, 5 }));
    EXPECT_EQ (browser.selectedLeft, PresetBrowserPanel::factoryRowId);
    ASSERT_EQ (player.browserRows().size(), 9);
    EXPECT_EQ (player.browserRows()[0], "Vintage Clean Boost");
    EXPECT_EQ (player.browserRows()[8], "Open Full Brakka");

    // Unfolding keeps FACTORY selected.
    player.clickAt (leftRow (0));
    EXPECT_TRUE (browser.factoryExpanded);
    EXPECT_EQ (leftIds (browser), (std::vector<int> { 1, 2, 3, 4, 5 }));
    EXPECT_EQ (browser.selectedLeft, PresetBrowserPanel::factoryRowId);

    // With USER selected, FACTORY only folds and unfolds.
    player.clickAt (leftRow (4));
    EXPECT_EQ (browser.selectedLeft, PresetBrowserPanel::userRowId);
    player.clickAt (leftRow (0));
    EXPECT_FALSE (browser.factoryExpanded);
    EXPECT_EQ (browser.selectedLeft, PresetBrowserPanel::userRowId);
    EXPECT_EQ (player.browserRows(), juce::StringArray ("Lead", "Rhythm", "Clean"));

    // Closed and opened again: still folded, and the current preset's
    // category is selected although its row is hidden.
    player.clickAt ({ 5, 5 });
    EXPECT_FALSE (browser.isVisible());
    openBrowser (player);
    EXPECT_FALSE (browser.factoryExpanded);
    EXPECT_EQ (leftIds (browser), (std::vector<int> { 1, 5 }));
    EXPECT_EQ (browser.selectedLeft, PresetBrowserPanel::vintageRowId);
    EXPECT_EQ (player.browserRows(), juce::StringArray ("Clean Boost", "Mild Drive", "Full Brakka"));

    EXPECT_EQ (player.presets().currentPreset, 1);
    EXPECT_EQ (player.presetValues(), values);
    EXPECT_EQ (readUserPresetsFile(), kThreeUserPresets);
}

// The scroll's limits and the thumb, at each length of list, are the panel's
// own (PresetBrowserPanelTests); here, the editor's path from a scrolled
// list to the preset loaded.
TEST_F (PresetBrowserInEditor, TheLastOfManyUserPresetsIsScrolledToAndPicked)
{
    constexpr int count = 40;
    constexpr int maximumScroll = 26 * count - 328;
    auto& player = open (userPresets (count));
    auto& browser = openBrowser (player);
    player.clickAt (leftRow (4));
    ASSERT_EQ (player.browserRows().size(), count);

    player.wheelAt (rightRow (5), -30.0f);
    ASSERT_EQ (browser.scrollOffset, maximumScroll);

    player.clickAt ({ rightRow (0).x, kListTop + 26 * (count - 1) - maximumScroll + 13 });
    EXPECT_FALSE (browser.isVisible());
    EXPECT_EQ (player.presets().currentPreset, 9 + count - 1);
    EXPECT_EQ (player.editor().presetLabel.getText(), "User " + juce::String (count));

    // Opened again, on the top of the list.
    openBrowser (player);
    EXPECT_EQ (browser.scrollOffset, 0);
}

TEST_F (PresetBrowserInEditor, TenThousandUserPresetsAreReachedByTheWheelAndTheThumbWithoutAPickOnTheWay)
{
    constexpr int count = 10000;
    auto& player = open (userPresets (count));
    auto& browser = openBrowser (player);
    player.clickAt (leftRow (4));
    ASSERT_EQ (player.browserRows().size(), count);
    const int current = player.presets().currentPreset;

    // One notch of a wheel on this platform (X11's button 5): one row.
    player.wheelAt (rightRow (5), -50.0f / 256.0f);
    EXPECT_EQ (browser.scrollOffset, 26);

    // The thumb, dragged to the bottom, brings the end of the list.
    const auto thumb = testing_helpers::scrollThumbIn (testing_helpers::snapshot::render (player.editor()), kCard);
    ASSERT_EQ (thumb.height, 20);
    const Point grip { kCard.getRight() - 3, kListTop + thumb.top + 10 };
    testing_helpers::mouse::drag (player.editor(), grip, grip.translated (0, 400));

    EXPECT_EQ (browser.scrollOffset, 26 * count - 328);
    EXPECT_TRUE (browser.isVisible()) << "the press on the thumb picked nothing";
    EXPECT_EQ (player.presets().currentPreset, current);
    EXPECT_FALSE (player.shownDialog());

    // The last row is there to pick.
    player.clickAt ({ rightRow (0).x, kCard.getBottom() - 13 });
    EXPECT_FALSE (browser.isVisible());
    EXPECT_EQ (player.presets().currentPreset, 9 + count - 1);
    EXPECT_EQ (player.editor().presetLabel.getText(), "User " + juce::String (count));
}

// Every place on the card that hits nothing is in the panel's own table;
// here, that such a press reaches nothing in the editor either.
TEST_F (PresetBrowserInEditor, APressThatHitsNoRowChangesNothing)
{
    auto& player = open (kThreeUserPresets);
    auto& browser = openBrowser (player);
    const auto values = player.presetValues();

    player.clickAt ({ kCard.getX() + 130, rightRow (0).y }, Button::right); // the divider, beside a preset

    EXPECT_TRUE (browser.isVisible());
    EXPECT_EQ (browser.selectedLeft, PresetBrowserPanel::vintageRowId);
    EXPECT_TRUE (browser.factoryExpanded);
    EXPECT_TRUE (browser.currentIsFactory);
    EXPECT_EQ (browser.currentIndex, 1);
    EXPECT_EQ (player.shownDialog(), nullptr);

    player.settle();
    EXPECT_EQ (player.presets().currentPreset, 1);
    EXPECT_EQ (player.presetValues(), values);
    EXPECT_FALSE (player.editor().presetDirty.load());
    EXPECT_EQ (readUserPresetsFile(), kThreeUserPresets);
}

// Every place and button that closes the panel is in its own table; here,
// the close square closes the browser in the editor, and a press beside the
// card, over the bar, closes it and reaches nothing below.
TEST_F (PresetBrowserInEditor, TheCloseSquareAndPressesOverTheBarCloseItAndReachNothingBelow)
{
    const std::pair<Point, Button> presses[] = {
        { { kCard.getRight() - 16, kCard.getY() + 16 }, Button::left }, // the close square
        { { 370, 27 }, Button::left }, // where the bar's "Save" lies
        { { 80, 27 }, Button::right }, // on the name plate
    };

    auto& player = open (kThreeUserPresets);
    const auto values = player.presetValues();

    for (const auto& [at, button] : presses)
    {
        SCOPED_TRACE (at.toString());
        auto& browser = openBrowser (player);
        ASSERT_TRUE (browser.isVisible());

        player.clickAt (at, button);
        EXPECT_FALSE (browser.isVisible());
        EXPECT_EQ (player.shownDialog(), nullptr);
        EXPECT_EQ (player.shownPrompt(), nullptr);
    }

    EXPECT_EQ (player.presets().currentPreset, 1);
    EXPECT_EQ (player.presetValues(), values);
    EXPECT_EQ (readUserPresetsFile(), kThreeUserPresets);
}

// Which keys the panel takes is its own table; here, that the browser has
// the keys when it opens, that a key it leaves (Escape with a modifier) goes
// on without closing it, and that a plain Escape closes it.
TEST_F (PresetBrowserInEditorWithFocus, OnlyAPlainEscapeClosesIt)
{
    using juce::KeyPress;

    auto& player = open (kThreeUserPresets);
    ASSERT_TRUE (player.takeKeyboardFocus());
    auto& browser = openBrowser (player);
    EXPECT_TRUE (browser.hasKeyboardFocus (false)) << "the browser takes the keys when it opens";

    player.key (KeyPress (KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0));
    EXPECT_TRUE (browser.isVisible()) << "shift Escape";

    player.key (KeyPress (KeyPress::escapeKey));
    EXPECT_FALSE (browser.isVisible());
    EXPECT_EQ (player.presets().currentPreset, 1);
    EXPECT_EQ (readUserPresetsFile(), kThreeUserPresets);
}

TEST_F (PresetBrowserInEditor, APickLoadsThePresetAndCloses)
{
    struct Case
    {
        const char* what;
        int categoryRow; // -1: the category opened with
        int presetRow;
        int loaded;
    };

    const Case cases[] = {
        { "the current one again", -1, 1, 1 }, { "Vintage Full Brakka", -1, 2, 2 },
        { "Modern Clean Boost", 2, 0, 3 },     { "Open Full Brakka", 3, 2, 8 },
        { "the first user preset", 4, 0, 9 },  { "the last user preset", 4, 2, 11 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto& player = open (kThreeUserPresets);
        auto& browser = openBrowser (player);

        if (c.categoryRow >= 0)
            player.clickAt (leftRow (c.categoryRow));

        player.clickAt (rightRow (c.presetRow));

        EXPECT_EQ (player.shownDialog(), nullptr) << "no question without unsaved changes";
        EXPECT_FALSE (browser.isVisible());
        EXPECT_EQ (player.presets().currentPreset, c.loaded);
        EXPECT_EQ (player.editor().presetLabel.getText(),
                   player.presets().presets[static_cast<size_t> (c.loaded)].name);
        EXPECT_EQ (player.editor().deletePresetButton.isEnabled(), c.loaded >= 9);
        EXPECT_TRUE (player.holds (player.presets().presets[static_cast<size_t> (c.loaded)].values));

        if (c.loaded >= 9)
        {
            EXPECT_TRUE (player.holds (kThreeUserPresets[static_cast<size_t> (c.loaded - 9)].values));
        }

        player.settle();
        EXPECT_FALSE (player.editor().presetDirty.load()) << "the load's own changes do not mark it";
        EXPECT_FALSE (player.editor().presetLabel.isDirty());
        EXPECT_EQ (readUserPresetsFile(), kThreeUserPresets);

        players.clear();
        testing_helpers::removeUserPresets();
    }
}

TEST_F (PresetBrowserInEditor, APickWithUnsavedChangesAsksFirst)
{
    auto& player = open (kThreeUserPresets);
    player.modifySound();
    const auto modified = player.presetValues();
    auto& browser = openBrowser (player);
    player.clickAt (leftRow (4));

    // "Cancel" leaves the browser open and loads nothing, and the browser
    // still marks the preset that plays; a press outside the question does
    // the same.
    for (const bool byCancel : { true, false })
    {
        player.clickAt (rightRow (1));
        auto* question = player.shownDialog();
        ASSERT_NE (question, nullptr);
        EXPECT_EQ (question->getTitleText(), "Unsaved Changes");
        EXPECT_EQ (testing_helpers::frontChild (player.editor()), question) << "over the browser";
        EXPECT_TRUE (browser.isVisible());

        if (byCancel)
            player.answerDialog ("Cancel");
        else
            player.clickAt ({ 5, 5 });

        EXPECT_EQ (player.shownDialog(), nullptr);
        EXPECT_TRUE (browser.isVisible());
        EXPECT_TRUE (browser.currentIsFactory);
        EXPECT_EQ (browser.currentIndex, 1) << "Mild Drive of Vintage plays, not the row pressed";
        EXPECT_EQ (player.presets().currentPreset, 1);
        EXPECT_EQ (player.presetValues(), modified);
        EXPECT_TRUE (player.editor().presetLabel.isDirty());
    }

    player.clickAt (rightRow (1));
    player.answerDialog ("Continue");
    EXPECT_FALSE (browser.isVisible());
    EXPECT_EQ (player.presets().currentPreset, 10);
    EXPECT_TRUE (player.holds (kThreeUserPresets[1].values));
    EXPECT_EQ (player.editor().presetLabel.getText(), "Rhythm");

    player.settle();
    EXPECT_FALSE (player.editor().presetLabel.isDirty());
    EXPECT_EQ (readUserPresetsFile(), kThreeUserPresets);

    // Opened again, it marks the preset really current.
    openBrowser (player);
    EXPECT_EQ (browser.selectedLeft, PresetBrowserPanel::userRowId);
    EXPECT_EQ (browser.currentIndex, 1);
}
