// The preset browser panel as the editor holds it: a child filling a window
// of one of the three sizes, on the desktop, filled with the nine factory
// presets and some user presets. Input goes through the window's peer.

#include "PaintProbes.h"
#include "editor/EditorLayout.h"
#include "editor/JuceCompat.h"
#include "editor/presets/PresetBrowserPanel.h"
#include "engine/ParameterIDs.h"
#include "helpers/DesktopWindow.h"
#include "helpers/Mouse.h"
#include "helpers/Snapshot.h"

#include <gtest/gtest.h>

namespace
{
    using testing_helpers::mouse::Button;
    using Preset = PresetManager::Preset;
    using Target = std::pair<bool, int>; // a row's isFactory and index

    // The list the panel is given holds these nine factory presets first.
    constexpr int kNumFactory = 9;

    const juce::Colour kBehind { 0xff808080 };

    // One of the editor's window sizes, paired with the card rectangle, in window coordinates,
    // where the panel is expected to draw its card. The tests derive every press point and pixel
    // sample from that rectangle.
    struct WindowSize
    {
        // Used only in SCOPED_TRACE messages, so a failure names the size it happened at.
        const char* name;
        int width, height;
        // As a juce::Rectangle, its getRight() and getBottom() are one past the last pixel. The
        // tests use them directly as points just outside the card.
        juce::Rectangle<int> card;
    };

    // The editor's size of that row of the gear menu, and where the card lies in it.
    WindowSize editorSize (size_t row, juce::Rectangle<int> card)
    {
        // Only rows 0, 1 and 2 are read, for Small, Medium and Large. The width, height and name
        // come from the editor's table, and only the card is given here.
        const auto& size = EditorLayout::kWindowSizes[row];
        return { size.name, size.width, size.height, card };
    }

    // All three cards are 360 pixels high, so the 328-pixel list view and the scroll arithmetic
    // are the same at each size. Only the Small card is narrower, at 280 instead of 380.
    const WindowSize kSmall = editorSize (0, { 10, 80, 280, 360 });
    const WindowSize kMedium = editorSize (1, { 35, 210, 380, 360 });
    const WindowSize kLarge = editorSize (2, { 110, 340, 380, 360 });

    // Builds presets in category-major order, three to each diode mode name. A preset's index is
    // therefore 3 × category + position: index 4 is Modern's Mild Drive, and index 8 is Open's
    // Full Brakka, as the fill and pick tests expect.
    std::vector<Preset> nineFactoryPresets()
    {
        std::vector<Preset> presets;

        for (const char* category : DiodeMode::kNames)
            for (const char* name : { "Clean Boost", "Mild Drive", "Full Brakka" })
                presets.push_back ({ name, category, { { "drive", 0.5f } }, true });

        return presets;
    }

    // Produces "User 1" to "User count", each with an empty category and isFactory false. A count
    // of zero gives an empty list, which some tests use to show only factory presets.
    std::vector<Preset> userPresets (int count)
    {
        std::vector<Preset> presets;

        for (int i = 1; i <= count; ++i)
            presets.push_back ({ "User " + juce::String (i), {}, { { "drive", 0.25f } }, false });

        return presets;
    }

    // Where the editor would have it: the panel fills a window of the
    // editor's size, over a grey that shows the dimming. Keys that the panel
    // leaves reach this parent, as they would reach the editor.
    struct BrowserWindowStandIn final : public juce::Component
    {
        // Wires both panel callbacks to counters, so a test can check how often each fired and
        // with what index, without any editor behind them.
        explicit BrowserWindowStandIn (const WindowSize& size)
        {
            setSize (size.width, size.height);
            // Allows the focus test to grab keyboard focus on the panel itself, so that keys typed
            // into the window reach it first.
            panel.setWantsKeyboardFocus (true);
            panel.onClose = [this] { ++closes; };
            panel.onPresetChosen = [this] (int presetIndex) { chosen.push_back (presetIndex); };
            addAndMakeVisible (panel);
            // The panel covers the whole window, not just the card. Presses outside the card, even
            // where the editor's bar would be, therefore land on the panel and can close it.
            panel.setBounds (getLocalBounds());
        }

        void paint (juce::Graphics& g) override { g.fillAll (kBehind); }

        bool keyPressed (const juce::KeyPress&) override
        {
            ++keysLeftToEditor;
            return true;
        }

        PresetBrowserPanel panel;
        int closes = 0;
        // The list indices reported through onPresetChosen, in the order they arrived. Several
        // tests compare the whole vector, so a stray extra report fails them.
        std::vector<int> chosen; // the presets picked, by their index in the list
        int keysLeftToEditor = 0;
    };

    // The list as the preset manager holds it: the factory presets, then the user presets.
    std::vector<Preset> presetList (int userCount)
    {
        // Factory presets come first and user presets follow. User preset i (counting from 0)
        // therefore sits at list index 9 + i: with three users, "User 3" is at 11.
        auto presets = nineFactoryPresets();
        const auto users = userPresets (userCount);
        presets.insert (presets.end(), users.begin(), users.end());
        return presets;
    }

    // Filled as the editor fills it, with "Mild Drive" of Vintage current,
    // then on the category and with the fold that a test starts from.
    void fill (PresetBrowserPanel& panel, int selectedLeft, int userCount, bool expanded = true)
    {
        // The current preset is list index 1, Vintage's Mild Drive. fill then chooses its own
        // category, so the test's selection and fold are written over it afterwards.
        panel.fill (presetList (userCount), kNumFactory, 1);
        panel.selectedLeft = selectedLeft;
        panel.factoryExpanded = expanded;
        // Writing selectedLeft or factoryExpanded rebuilds nothing. Both columns must be rebuilt
        // here, or the rows would still show what fill chose.
        panel.rebuildLeftRows();
        panel.rebuildRightItems();
    }

    struct Browser
    {
        // By default it opens on Vintage, with three user presets and the factory fold open. That
        // gives Vintage's three presets in the right column, with Mild Drive (row 1) marked.
        explicit Browser (const WindowSize& s, int selectedLeft = PresetBrowserPanel::vintageRowId, int userCount = 3,
                          bool expanded = true)
            : size (s),
              editor (s),
              window (editor)
        {
            // Runs after editor and window exist, because the members are initialised in
            // declaration order and fill works on the panel inside editor.
            fill (panel(), selectedLeft, userCount, expanded);

            // The framework sends no move for a pointer that has not moved
            // since the last event, even into a new window: start outside.
            testing_helpers::mouse::move (editor, { -30, -30 });
        }

        PresetBrowserPanel& panel() { return editor.panel; }
        // The card's header is 32 pixels tall, and the rows of both columns start directly below
        // it. For Medium that is 210 + 32 = 242.
        int listTop() const { return size.card.getY() + 32; }

        // The centre of a category row, and of the preset row shown at a
        // place of the list (not counting the scroll).
        juce::Point<int> leftRow (int row) const { return { size.card.getX() + 60, listTop() + 26 * row + 13 }; }
        // Rows are 26 pixels apart, and the +13 aims at a row's vertical middle. For example,
        // Medium's rightRow (1) is (35 + 250, 242 + 26 + 13) = (285, 281). The x of 250 lies past
        // the divider at card x + 130.
        juce::Point<int> rightRow (int row) const { return { size.card.getX() + 250, listTop() + 26 * row + 13 }; }

        void press (juce::Point<int> p, Button button = Button::left)
        {
            testing_helpers::mouse::click (editor, p, button);
        }

        // Declared before editor and window. Initialisation follows this order, and window is
        // constructed from editor, so editor must already exist.
        WindowSize size;
        BrowserWindowStandIn editor;
        testing_helpers::DesktopWindow window;
    };

    // Reduces the category rows to their ids (1 FACTORY, 2 Vintage, 3 Modern, 4 Open, 5 USER), so
    // a whole column can be compared in one expectation.
    std::vector<int> idsOf (const std::vector<PresetBrowserPanel::LeftRow>& rows)
    {
        std::vector<int> ids;

        for (const auto& row : rows)
            ids.push_back (row.id);

        return ids;
    }

    std::vector<juce::String> labelsOf (const std::vector<PresetBrowserPanel::RightItem>& items)
    {
        std::vector<juce::String> labels;

        for (const auto& item : items)
            labels.push_back (item.label);

        return labels;
    }

    // Each target is a pair of isFactory and the index within that group, not the index in the
    // combined list. The pick tests convert to list indices separately.
    std::vector<Target> targetsOf (const std::vector<PresetBrowserPanel::RightItem>& items)
    {
        std::vector<Target> targets;

        for (const auto& item : items)
            targets.emplace_back (item.isFactory, item.index);

        return targets;
    }

    ::testing::AssertionResult near (juce::Colour actual, juce::uint32 expected, int tolerance = 1)
    {
        const juce::Colour e (expected);
        // The distance is the largest single-channel difference, alpha included. The tolerance is
        // inclusive: with the default of 1, 0x3c against an expected 0x3d passes, and 0x3b against
        // 0x3d fails.
        const int d =
            std::max ({ std::abs (actual.getRed() - e.getRed()), std::abs (actual.getGreen() - e.getGreen()),
                        std::abs (actual.getBlue() - e.getBlue()), std::abs (actual.getAlpha() - e.getAlpha()) });

        if (d <= tolerance)
            return ::testing::AssertionSuccess();

        // The failure message prints both colours with their alpha, so a wrong overlay strength
        // shows up as well as a wrong hue.
        return ::testing::AssertionFailure()
               << actual.toDisplayString (true) << " instead of " << e.toDisplayString (true);
    }

}

TEST (PresetBrowserPanel, StartsEmptyWithVintageSelectedAndFactoryExpanded)
{
    PresetBrowserPanel panel;

    EXPECT_FALSE (panel.onClose);
    EXPECT_FALSE (panel.onPresetChosen);
    EXPECT_TRUE (panel.factoryPresets.empty());
    EXPECT_TRUE (panel.userPresets.empty());
    EXPECT_TRUE (panel.leftRows.empty());
    EXPECT_TRUE (panel.rightItems.empty());
    // 2 is the Vintage row's id. The other ids are 1 FACTORY, 3 Modern, 4 Open and 5 USER, as the
    // category-row test shows.
    EXPECT_EQ (panel.selectedLeft, 2);
    EXPECT_TRUE (panel.factoryExpanded);
    EXPECT_EQ (panel.hoverLeft, -1);
    EXPECT_EQ (panel.hoverRight, -1);
    EXPECT_TRUE (panel.currentIsFactory);
    EXPECT_EQ (panel.currentIndex, 0);
    EXPECT_EQ (panel.scrollOffset, 0);
}

TEST (PresetBrowserPanel, FillCopiesTheListAndOpensOnTheCurrentPresetsCategoryWithItMarked)
{
    struct Case
    {
        const char* what;
        int current;
        int selectedLeft;
        bool currentIsFactory;
        int currentIndex;
    };

    // The current index picks both the category and the mark. Indices 0 to 8 are factory and
    // anything from 9 up is a user preset: 12 becomes user index 3, even though only three users
    // exist. A negative index leaves the category set before the fill (Open) and stores -1 as a
    // factory index.
    const Case cases[] = {
        { "Mild Drive of Vintage", 1, PresetBrowserPanel::vintageRowId, true, 1 },
        { "Mild Drive of Modern", 4, PresetBrowserPanel::modernRowId, true, 4 },
        { "Full Brakka of Open", 8, PresetBrowserPanel::openRowId, true, 8 },
        { "the first user preset", 9, PresetBrowserPanel::userRowId, false, 0 },
        { "the last user preset", 11, PresetBrowserPanel::userRowId, false, 2 },
        { "beyond the list: still a user preset's place", 12, PresetBrowserPanel::userRowId, false, 3 },
        { "before the list: the category stays", -1, PresetBrowserPanel::openRowId, true, -1 },
    };

    const auto presets = presetList (3);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        PresetBrowserPanel panel;
        // The panel is given a size and made visible, as it would be on screen, before the repaint
        // probe is attached.
        panel.setSize (450, 780);
        panel.setVisible (true);
        // This state is set before the fill to show which parts fill resets: the fold and the
        // hovers survive, and the scroll goes back to the top.
        panel.selectedLeft = PresetBrowserPanel::openRowId;
        panel.factoryExpanded = false;
        panel.scrollOffset = 26;
        panel.hoverLeft = 1;
        panel.hoverRight = 2;
        testing_helpers::RepaintProbe repaints (panel);

        panel.fill (presets, kNumFactory, c.current);

        ASSERT_EQ (panel.factoryPresets.size(), 9u);
        EXPECT_EQ (panel.factoryPresets[4].name, "Mild Drive");
        EXPECT_EQ (panel.factoryPresets[4].category, "Modern");
        ASSERT_EQ (panel.userPresets.size(), 3u);
        EXPECT_EQ (panel.userPresets[2].name, "User 3");
        // The preset's values are copied along with its name and category.
        EXPECT_EQ (panel.userPresets[2].values, presets[11].values);
        EXPECT_EQ (panel.selectedLeft, c.selectedLeft);
        EXPECT_EQ (panel.currentIsFactory, c.currentIsFactory);
        EXPECT_EQ (panel.currentIndex, c.currentIndex);

        // The fold is the player's; both columns are built again, at the top.
        EXPECT_FALSE (panel.factoryExpanded);
        EXPECT_EQ (idsOf (panel.leftRows), (std::vector<int> { 1, 5 }));
        // Every case ends with three rows: three presets under a diode mode, and the three user
        // presets under USER.
        EXPECT_EQ (panel.rightItems.size(), 3u) << "the three presets of the category";
        EXPECT_EQ (panel.scrollOffset, 0);
        EXPECT_EQ (panel.hoverLeft, 1) << "the hover waits for the mouse";
        EXPECT_EQ (panel.hoverRight, 2);
        EXPECT_GE (repaints.whole, 1);
    }
}

TEST (PresetBrowserPanel, FillKeepsACategoryItDoesNotKnowUnderFactoryAndAShortListWithoutUserPresets)
{
    auto presets = presetList (2);
    // The lower-case "modern" is not Modern's category name, so fill falls back to the FACTORY
    // row, and the right column lists all nine presets, labelled with their category.
    presets[3].category = "modern"; // matched exactly
    PresetBrowserPanel panel;

    panel.fill (presets, kNumFactory, 3);
    EXPECT_EQ (panel.selectedLeft, PresetBrowserPanel::factoryRowId);
    EXPECT_EQ (panel.rightItems.size(), 9u);
    EXPECT_EQ (panel.rightItems[3].label, "modern Clean Boost");

    // A list shorter than its factory count: all of it is factory presets.
    presets.resize (5);
    panel.fill (presets, kNumFactory, 4);
    EXPECT_EQ (panel.factoryPresets.size(), 5u);
    EXPECT_TRUE (panel.userPresets.empty());
    EXPECT_EQ (panel.selectedLeft, PresetBrowserPanel::modernRowId);
    EXPECT_TRUE (panel.currentIsFactory);
    EXPECT_EQ (panel.currentIndex, 4);
}

TEST (PresetBrowserPanel, APickReportsThePresetByItsIndexInTheListItWasGiven)
{
    struct Case
    {
        const char* what;
        int numFactory;
        int selectedLeft;
        int row;
        int reported;
    };

    // Three factory presets of a list of six, or all nine of twelve.
    const Case cases[] = {
        { "a factory preset", 3, PresetBrowserPanel::factoryRowId, 2, 2 },
        { "the first user preset, after three", 3, PresetBrowserPanel::userRowId, 0, 3 },
        { "the last user preset, after three", 3, PresetBrowserPanel::userRowId, 2, 5 },
        { "Open's first, after Vintage and Modern", kNumFactory, PresetBrowserPanel::openRowId, 0, 6 },
        { "the second user preset, after nine", kNumFactory, PresetBrowserPanel::userRowId, 1, 10 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto presets = presetList (3);

        // Removing factory presets from numFactory up to nine leaves numFactory factory presets
        // followed by the three users. With three, the list is Vintage's trio and then "User 1" to
        // "User 3" at 3, 4 and 5.
        if (c.numFactory < kNumFactory)
            presets.erase (presets.begin() + c.numFactory, presets.begin() + kNumFactory);

        Browser browser (kMedium);
        auto& panel = browser.panel();
        // Refilled with the shortened list and its own factory count, so the panel's split between
        // factory and user matches the list the pick is counted against.
        panel.fill (presets, c.numFactory, 0);
        panel.selectedLeft = c.selectedLeft;
        // Only the right column is rebuilt, because the press lands on a preset row and the
        // category rows play no part.
        panel.rebuildRightItems();

        browser.press (browser.rightRow (c.row));
        EXPECT_EQ (browser.editor.chosen, (std::vector<int> { c.reported }));
        // The pick also moves the mark, and a reported index below numFactory must be marked as a
        // factory preset.
        EXPECT_EQ (panel.currentIsFactory, c.reported < c.numFactory) << "marked as it was pressed";
    }
}

TEST (PresetBrowserPanel, MarkCurrentMarksThePresetAtThatIndexAndRepaintsOnlyWhenTheMarkMoves)
{
    struct Step
    {
        int presetIndex;
        bool currentIsFactory;
        int currentIndex;
        bool repaints;
    };

    // Index 10 is user 1 and index 9 is user 0. Repeating 10 moves nothing, so it must not
    // repaint. Every other step moves the mark and repaints once.
    const Step steps[] = {
        { 1, true, 1, false }, // already marked by the fill
        { 10, false, 1, true }, { 10, false, 1, false }, { 0, true, 0, true }, { 9, false, 0, true },
    };

    PresetBrowserPanel panel;
    panel.setSize (450, 780);
    panel.setVisible (true);
    panel.fill (presetList (3), kNumFactory, 1);
    // The probe is attached after the fill, so the fill's own repaint is not counted against the
    // first step.
    testing_helpers::RepaintProbe repaints (panel);

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.presetIndex);
        repaints.reset();
        panel.markCurrent (step.presetIndex);
        EXPECT_EQ (panel.currentIsFactory, step.currentIsFactory);
        EXPECT_EQ (panel.currentIndex, step.currentIndex);
        EXPECT_EQ (repaints.whole, step.repaints ? 1 : 0);
    }
}

TEST (PresetBrowserPanel, CategoryRowsShowTheDiodeModesOnlyWhileFactoryIsExpanded)
{
    PresetBrowserPanel panel;
    panel.setSize (450, 780);
    panel.setVisible (true);
    testing_helpers::RepaintProbe repaints (panel);
    // Set before the rebuild to show that rebuildLeftRows leaves hover and scroll alone, and works
    // without any presets filled.
    panel.hoverLeft = 3;
    panel.hoverRight = 1;
    panel.scrollOffset = 26;

    panel.rebuildLeftRows();
    ASSERT_EQ (panel.leftRows.size(), 5u);
    // The three diode modes are indented under FACTORY. FACTORY and USER are flush.
    const std::pair<const char*, bool> expanded[] = {
        { "FACTORY", false }, { "Vintage", true }, { "Modern", true }, { "Open", true }, { "USER", false },
    };

    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ (panel.leftRows[i].label, expanded[i].first);
        EXPECT_EQ (panel.leftRows[i].indented, expanded[i].second);
    }

    EXPECT_EQ (idsOf (panel.leftRows), (std::vector<int> { 1, 2, 3, 4, 5 }));

    panel.factoryExpanded = false;
    panel.rebuildLeftRows();
    ASSERT_EQ (panel.leftRows.size(), 2u);
    EXPECT_EQ (idsOf (panel.leftRows), (std::vector<int> { 1, 5 }));
    EXPECT_EQ (panel.leftRows[0].label, "FACTORY");
    EXPECT_EQ (panel.leftRows[1].label, "USER");
    EXPECT_FALSE (panel.leftRows[1].indented);

    // Rebuilding the rows touches nothing else and leaves the repaint to the caller.
    EXPECT_EQ (panel.hoverLeft, 3);
    EXPECT_EQ (panel.hoverRight, 1);
    EXPECT_EQ (panel.scrollOffset, 26);
    // Collapsing the rows hides Vintage, but selectedLeft keeps its id of 2. The fold test covers
    // what a press on FACTORY does to the selection.
    EXPECT_EQ (panel.selectedLeft, 2);
    EXPECT_EQ (repaints.whole + repaints.partial, 0);
}

TEST (PresetBrowserPanel, TheRightColumnListsThePresetsOfTheSelectedCategory)
{
    const std::vector<juce::String> all {
        "Vintage Clean Boost", "Vintage Mild Drive", "Vintage Full Brakka", "Modern Clean Boost", "Modern Mild Drive",
        "Modern Full Brakka",  "Open Clean Boost",   "Open Mild Drive",     "Open Full Brakka",
    };
    // Under a diode mode the labels drop the category. Under FACTORY each label is prefixed with
    // its category, as in all.
    const std::vector<juce::String> oneMode { "Clean Boost", "Mild Drive", "Full Brakka" };

    struct Case
    {
        int selectedLeft;
        std::vector<juce::String> labels;
        std::vector<Target> targets;
    };

    const std::vector<Target> allFactory { { true, 0 }, { true, 1 }, { true, 2 }, { true, 3 }, { true, 4 },
                                           { true, 5 }, { true, 6 }, { true, 7 }, { true, 8 } };
    // Ids 0, 6 and -1 name no row, and each of them lists all the factory presets, just as FACTORY
    // (1) does.
    const Case cases[] = {
        { 1, all, allFactory },
        { 2, oneMode, { { true, 0 }, { true, 1 }, { true, 2 } } },
        { 3, oneMode, { { true, 3 }, { true, 4 }, { true, 5 } } },
        { 4, oneMode, { { true, 6 }, { true, 7 }, { true, 8 } } },
        { 5, { "User 1", "User 2", "User 3" }, { { false, 0 }, { false, 1 }, { false, 2 } } },
        { 0, all, allFactory },
        { 6, all, allFactory },
        { -1, all, allFactory },
    };

    PresetBrowserPanel panel;
    panel.factoryPresets = nineFactoryPresets();
    panel.userPresets = userPresets (3);

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("selectedLeft " + std::to_string (c.selectedLeft));
        panel.selectedLeft = c.selectedLeft;
        // Set before each rebuild to show that rebuildRightItems always returns the list to the
        // top.
        panel.scrollOffset = 52;
        panel.rebuildRightItems();

        EXPECT_EQ (labelsOf (panel.rightItems), c.labels);
        EXPECT_EQ (targetsOf (panel.rightItems), c.targets);
        EXPECT_EQ (panel.scrollOffset, 0);
    }

    // The category is matched exactly; the list follows the copies' order.
    panel.factoryPresets.push_back ({ "Odd One", "vintage", {}, true });
    panel.selectedLeft = 2;
    panel.rebuildRightItems();
    EXPECT_EQ (labelsOf (panel.rightItems), oneMode);
    panel.selectedLeft = 1;
    panel.rebuildRightItems();
    ASSERT_EQ (panel.rightItems.size(), 10u);
    EXPECT_EQ (panel.rightItems.back().label, "vintage Odd One");
    EXPECT_EQ (targetsOf (panel.rightItems).back(), Target (true, 9));

    // With USER selected and no user presets, the right column is empty rather than falling back
    // to the factory list.
    panel.userPresets.clear();
    panel.selectedLeft = 5;
    panel.rebuildRightItems();
    EXPECT_TRUE (panel.rightItems.empty());
}

TEST (PresetBrowserPanel, TheCardIsCentredAtEachWindowSize)
{
    for (const auto& size : { kSmall, kMedium, kLarge })
    {
        SCOPED_TRACE (size.name);
        Browser browser (size);
        const auto card = size.card;

        // Just outside each edge closes; just inside, on places that do
        // nothing, does not.
        const juce::Point<int> outside[] = {
            { card.getX() - 1, card.getY() + 100 },
            { card.getRight(), card.getY() + 100 },
            { card.getX() + 100, card.getY() - 1 },
            { card.getX() + 100, card.getBottom() },
            { 0, 0 },
        };
        // The second point lies just left of the close square, which spans the card's last 32
        // columns of its first 32 rows. These corners are inside the card but on nothing that
        // reacts to a press.
        const juce::Point<int> inside[] = {
            { card.getX(), card.getY() },
            { card.getRight() - 33, card.getY() },
            { card.getRight() - 1, card.getBottom() - 1 },
            { card.getX(), card.getBottom() - 1 },
        };

        for (auto p : outside)
            browser.press (p);

        EXPECT_EQ (browser.editor.closes, 5);

        for (auto p : inside)
            browser.press (p);

        EXPECT_EQ (browser.editor.closes, 5);
        EXPECT_TRUE (browser.editor.chosen.empty());

        const auto image = testing_helpers::snapshot::render (browser.editor);
        // Just left of the card the grey is dimmed, while at the header and the card's body the
        // panel's own fills cover it.
        EXPECT_TRUE (near (image.getPixelAt (card.getX() - 1, card.getY() + 100), 0xff3c3c3c)) << "dimmed";
        EXPECT_TRUE (near (image.getPixelAt (card.getX() + 10, card.getY() + 10), 0xff1a1a1a)) << "header";
        EXPECT_TRUE (near (image.getPixelAt (card.getRight() - 10, card.getBottom() - 10), 0xff0d0d0d)) << "card";
        EXPECT_TRUE (near (image.getPixelAt (card.getRight() + 1, card.getBottom() - 10), 0xff3c3c3c)) << "dimmed";
    }
}

TEST (PresetBrowserPanel, TheFactoryRowFoldsAndCategoryRowsSelect)
{
    struct Case
    {
        const char* what;
        int selectedBefore;
        bool expandedBefore;
        int rowPressed;
        int selectedAfter;
        bool expandedAfter;
        juce::String firstLabel; // of the right column afterwards
        size_t items;
    };

    // rowPressed indexes the rows as shown. With the fold closed, row 1 is USER. Collapsing moves
    // a diode-mode selection up to FACTORY, while expanding keeps whatever was selected, even a
    // hidden diode mode.
    const Case cases[] = {
        { "collapsing with a diode mode selected selects FACTORY", 2, true, 0, 1, false, "Vintage Clean Boost", 9 },
        { "collapsing with Open selected, too", 4, true, 0, 1, false, "Vintage Clean Boost", 9 },
        { "collapsing with FACTORY selected", 1, true, 0, 1, false, "Vintage Clean Boost", 9 },
        { "collapsing with USER selected keeps USER", 5, true, 0, 5, false, "User 1", 3 },
        { "expanding with USER selected keeps USER", 5, false, 0, 5, true, "User 1", 3 },
        { "expanding with FACTORY selected keeps FACTORY", 1, false, 0, 1, true, "Vintage Clean Boost", 9 },
        { "expanding with a hidden diode mode selected keeps it", 3, false, 0, 3, true, "Clean Boost", 3 },
        { "a diode mode's row selects it", 2, true, 2, 3, true, "Clean Boost", 3 },
        { "the selected row again", 4, true, 3, 4, true, "Clean Boost", 3 },
        { "the USER row, expanded", 2, true, 4, 5, true, "User 1", 3 },
        { "the USER row, collapsed", 1, false, 1, 5, false, "User 1", 3 },
    };

    // One browser serves every case. fill resets the columns and the selection each time, but the
    // fold and the hovers carry over, so they are set per case.
    Browser browser (kMedium);
    auto& panel = browser.panel();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        fill (panel, c.selectedBefore, 3, c.expandedBefore);
        // Scroll and a right-hand hover are planted so the expectations below show that a category
        // press clears both.
        panel.scrollOffset = 26;
        panel.hoverRight = 1;
        testing_helpers::RepaintProbe repaints (panel);

        browser.press (browser.leftRow (c.rowPressed));

        EXPECT_EQ (panel.selectedLeft, c.selectedAfter);
        EXPECT_EQ (panel.factoryExpanded, c.expandedAfter);
        // The left column must be rebuilt to match the fold after the press: five rows open and
        // two closed.
        const auto ids = c.expandedAfter ? std::vector<int> { 1, 2, 3, 4, 5 } : std::vector<int> { 1, 5 };
        EXPECT_EQ (idsOf (panel.leftRows), ids);
        ASSERT_EQ (panel.rightItems.size(), c.items);
        EXPECT_EQ (panel.rightItems.front().label, c.firstLabel);
        EXPECT_EQ (panel.scrollOffset, 0);
        EXPECT_EQ (panel.hoverLeft, -1) << "until the mouse moves again";
        EXPECT_EQ (panel.hoverRight, -1);
        EXPECT_GE (repaints.whole, 1);
        EXPECT_EQ (browser.editor.closes, 0);
        EXPECT_TRUE (browser.editor.chosen.empty());
    }
}

TEST (PresetBrowserPanel, WithTheCurrentDiodeModeRowHiddenNoCategoryRowIsHighlighted)
{
    Browser browser (kMedium, PresetBrowserPanel::modernRowId, 3, false);
    auto& panel = browser.panel();
    // Set directly, because Browser filled with index 1 (Vintage). Right-column row 1, Modern's
    // Mild Drive at factory index 4, becomes the marked one.
    panel.currentIndex = 4; // Modern Mild Drive

    EXPECT_EQ (idsOf (panel.leftRows), (std::vector<int> { 1, 5 }));
    EXPECT_EQ (targetsOf (panel.rightItems), (std::vector<Target> { { true, 3 }, { true, 4 }, { true, 5 } }));

    const auto image = testing_helpers::snapshot::render (browser.editor);
    const int x = kMedium.card.getX();

    // With the fold closed and Modern selected, both visible rows (FACTORY and USER) keep the
    // plain row fill 0xff1c1c1c. Neither gets the selected colour.
    for (int row = 0; row < 2; ++row)
        EXPECT_TRUE (near (image.getPixelAt (x + 100, browser.listTop() + 26 * row + 5), 0xff1c1c1c)) << row;

    // The marked preset still gets the selected colour in the right column, and row 0 shows only
    // the card's base colour.
    EXPECT_TRUE (near (image.getPixelAt (x + 300, browser.listTop() + 26 + 5), 0xff1a1a2a)) << "Mild Drive marked";
    EXPECT_TRUE (near (image.getPixelAt (x + 300, browser.listTop() + 5), 0xff0d0d0d));
}

TEST (PresetBrowserPanel, ScrollLimitsAndThumbAtMediumSize)
{
    struct Case
    {
        int items;
        float wheel;
        int offsetAfter;
        int thumbHeight; // 0: no thumb
        int thumbTopBefore, thumbTopAfter;
        int maximumScroll;
    };

    // The list shows 328 pixels of rows, 26 each.
    const Case cases[] = {
        { 12, -1.0f, 0, 0, -1, -1, 0 }, // 312 pixels of rows in a 328-pixel view
        { 13, -1.0f, 10, 318, 0, 10, 10 }, // 338 in 328: ten pixels to scroll
        { 40, -1.0f, 50, 103, 0, 16, 712 }, // round (225 * 50 / 712)
        { 40, -20.0f, 712, 103, 0, 225, 712 },
        { 300, -1.0f, 50, 20, 0, 2, 7472 }, // 14 pixels would be too small to grip
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.items) + " presets");
        Browser browser (kMedium, PresetBrowserPanel::userRowId, c.items);
        const auto card = kMedium.card;

        // Rendered before any wheel event, to check the thumb's size and position at offset 0.
        const auto before = testing_helpers::snapshot::render (browser.editor);
        const auto thumbBefore = testing_helpers::scrollThumbIn (before, card);
        EXPECT_EQ (thumbBefore.height, c.thumbHeight);
        EXPECT_EQ (thumbBefore.top, c.thumbTopBefore);

        if (c.thumbHeight > 0)
        {
            EXPECT_EQ (thumbBefore.runs, 1);
            // 0x50808080 over the card.
            EXPECT_TRUE (near (before.getPixelAt (card.getRight() - 3, browser.listTop() + 5), 0xff313131));
            // The thumb is drawn at card.getRight() − 3. Two columns further left the card colour
            // shows, so the thumb's columns run from right − 3 to right − 1.
            EXPECT_TRUE (near (before.getPixelAt (card.getRight() - 5, browser.listTop() + 5), 0xff0d0d0d))
                << "three pixels wide";
        }

        // One unit down is 50 pixels, clamped to the maximum: 13 presets stop at 10.
        testing_helpers::mouse::wheel (browser.editor, browser.rightRow (3), c.wheel);
        EXPECT_EQ (browser.panel().scrollOffset, c.offsetAfter);

        const auto thumbAfter =
            testing_helpers::scrollThumbIn (testing_helpers::snapshot::render (browser.editor), card);
        EXPECT_EQ (thumbAfter.height, c.thumbHeight);
        EXPECT_EQ (thumbAfter.top, c.thumbTopAfter);

        // Down as far as it goes: the thumb reaches the bottom, and the last
        // preset is in view to be picked.
        testing_helpers::mouse::wheel (browser.editor, browser.rightRow (3), -30.0f * 26.0f);
        EXPECT_EQ (browser.panel().scrollOffset, c.maximumScroll);

        if (c.thumbHeight > 0)
        {
            const auto thumbAtEnd =
                testing_helpers::scrollThumbIn (testing_helpers::snapshot::render (browser.editor), card);
            // Measured from the list's top, so the bottom of the thumb lands on the view's last
            // pixel row, 328.
            EXPECT_EQ (thumbAtEnd.top + thumbAtEnd.height, 328) << "the thumb reaches the bottom";
        }

        // The last preset's middle in window coordinates at full scroll. For 40 presets that is
        // 242 + 39 × 26 − 712 + 13 = 557, inside the view, which ends at 570.
        browser.press ({ browser.rightRow (0).x, browser.listTop() + 26 * (c.items - 1) - c.maximumScroll + 13 });
        // The last user preset sits at list index nine plus its own index, for example 48 with 40
        // users.
        EXPECT_EQ (browser.editor.chosen, (std::vector<int> { kNumFactory + c.items - 1 }));

        // And back up past the top.
        testing_helpers::mouse::wheel (browser.editor, browser.rightRow (3), 30.0f * 26.0f);
        EXPECT_EQ (browser.panel().scrollOffset, 0);
    }
}

TEST (PresetBrowserPanel, TheWheelScrollsFiftyPixelsPerUnitAtLeastARowPerNotchOnlyOverThePresetList)
{
    const auto card = kMedium.card;
    const juce::Point<int> list { card.getX() + 250, card.getY() + 100 };
    // Names for the isSmooth argument of the wheel helper, so each case reads as a notch or a
    // smooth turn.
    constexpr bool notch = false, smooth = true;

    struct Case
    {
        const char* what;
        juce::Point<int> at;
        float deltaY, deltaX;
        bool isSmooth;
        int offsetBefore, offsetAfter;
        bool repaints;
    };

    // A notch scrolls deltaY × 50 pixels, but at least one 26-pixel row: 0.25 gives 12.5, raised
    // to 26, so 100 becomes 74. Smooth turns skip that minimum and round half to even, so 12.5
    // becomes 12. The x of card + 131 is the right column's first pixel. Points over the header,
    // the divider or the left column neither scroll nor repaint.
    const Case cases[] = {
        { "one step down", list, -1.0f, 0.0f, notch, 100, 150, true },
        { "one step up", list, 1.0f, 0.0f, notch, 100, 50, true },
        { "a fast turn, 50 pixels per unit", list, -2.0f, 0.0f, notch, 100, 200, true },
        { "a notch under a row's worth moves a row", list, 0.25f, 0.0f, notch, 100, 74, true },
        { "the smallest notch too", list, -0.03f, 0.0f, notch, 100, 126, true },
        { "37.5 goes to 38", list, 0.75f, 0.0f, notch, 100, 62, true },
        { "smooth: 12.5 goes to 12, the even neighbour", list, 0.25f, 0.0f, smooth, 100, 88, true },
        { "smooth: 37.5 goes to 38", list, 0.75f, 0.0f, smooth, 100, 62, true },
        { "smooth: -12.5 goes to -12", list, -0.25f, 0.0f, smooth, 100, 112, true },
        { "smooth: 0.03 x 50 is 1.5 in single precision, so 2", list, 0.03f, 0.0f, smooth, 100, 98, true },
        { "never above the top", list, 5.0f, 0.0f, notch, 100, 0, true },
        { "never below the last row", list, -20.0f, 0.0f, notch, 100, 712, true },
        { "repaints at the top even without a change", list, 1.0f, 0.0f, notch, 0, 0, true },
        { "sideways turns are ignored", list, 0.0f, 3.0f, notch, 100, 100, true },
        { "the last row of the list band",
          { card.getX() + 131, card.getBottom() - 1 },
          -1.0f,
          0.0f,
          notch,
          100,
          150,
          true },
        { "over the category column", { card.getX() + 60, card.getY() + 100 }, -1.0f, 0.0f, notch, 100, 100, false },
        { "on the divider", { card.getX() + 130, card.getY() + 100 }, -1.0f, 0.0f, notch, 100, 100, false },
        { "over the header", { card.getX() + 250, card.getY() + 31 }, -1.0f, 0.0f, notch, 100, 100, false },
        { "outside the card", { card.getRight(), card.getY() + 100 }, -1.0f, 0.0f, notch, 100, 100, false },
    };

    Browser browser (kMedium, PresetBrowserPanel::userRowId, 40);
    auto& panel = browser.panel();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Rebuilding returns the scroll to 0 and clears any smooth-turn remainder from the
        // previous case before the offset is set.
        panel.rebuildRightItems(); // nothing left over from the case before
        panel.scrollOffset = c.offsetBefore;
        // The mouse is moved there first, so a hover change does not show up as a repaint of the
        // wheel event under the probe.
        testing_helpers::mouse::move (browser.editor, c.at);
        testing_helpers::RepaintProbe repaints (panel);

        testing_helpers::mouse::wheel (browser.editor, c.at, c.deltaY, c.deltaX, c.isSmooth);

        EXPECT_EQ (panel.scrollOffset, c.offsetAfter);
        EXPECT_EQ (repaints.whole, c.repaints ? 1 : 0);
        EXPECT_EQ (repaints.partial, 0);
    }
}

TEST (PresetBrowserPanel, ANotchOfAMouseWheelScrollsARowOnEveryPlatform)
{
    // What one notch reports on each platform: X11's wheel buttons, Windows'
    // WHEEL_DELTA of 120, and macOS's one line of a wheel without precise
    // deltas, each over the framework's 256.
    struct Platform
    {
        const char* name;
        float notch;
    };

    // Each notch is small enough, at 50 × 50 / 256 ≈ 9.8, 120 × 50 / 256 ≈ 23.4 and 10 × 50 / 256
    // ≈ 2 pixels, that the one-row minimum turns every platform's notch into exactly 26 pixels.
    const Platform platforms[] = { { "Linux", 50.0f / 256.0f },
                                   { "Windows", 120.0f / 256.0f },
                                   { "macOS", 10.0f / 256.0f } };

    // Ten thousand users means a hundred rows down never reaches the end of the list.
    Browser browser (kMedium, PresetBrowserPanel::userRowId, 10000);
    auto& panel = browser.panel();
    const auto at = browser.rightRow (4);

    for (const auto& platform : platforms)
    {
        SCOPED_TRACE (platform.name);
        // Resets the offset to 0 between platforms, so each one starts from the top.
        panel.rebuildRightItems();

        testing_helpers::mouse::wheel (browser.editor, at, -platform.notch);
        EXPECT_EQ (panel.scrollOffset, 26) << "one row down";

        for (int i = 1; i < 100; ++i)
            testing_helpers::mouse::wheel (browser.editor, at, -platform.notch);

        EXPECT_EQ (panel.scrollOffset, 2600) << "a hundred notches, a hundred rows";

        testing_helpers::mouse::wheel (browser.editor, at, platform.notch);
        EXPECT_EQ (panel.scrollOffset, 2574) << "one row up";
    }
}

TEST (PresetBrowserPanel, SmallSmoothTurnsAddUpInsteadOfRoundingToNothing)
{
    Browser browser (kMedium, PresetBrowserPanel::userRowId, 40);
    auto& panel = browser.panel();
    const auto at = browser.rightRow (4);
    // Each step is 50 / 128 ≈ 0.39 pixels. Kept as a remainder, 128 of them add up to exactly 50
    // instead of rounding to nothing each time.
    constexpr float aTrackpadStep = 1.0f / 128.0f; // 0.39 pixels

    for (int i = 0; i < 128; ++i)
        testing_helpers::mouse::wheel (browser.editor, at, -aTrackpadStep, 0.0f, true);

    EXPECT_EQ (panel.scrollOffset, 50) << "as far as one turn of a whole unit";

    for (int i = 0; i < 64; ++i)
        testing_helpers::mouse::wheel (browser.editor, at, aTrackpadStep, 0.0f, true);

    // Sixty-four steps back remove exactly 25 pixels of the 50, leaving 25.
    EXPECT_EQ (panel.scrollOffset, 25);

    // What is left over belongs to the place the turns left the list at: a
    // list moved otherwise starts afresh.
    testing_helpers::mouse::wheel (browser.editor, at, 0.25f, 0.0f, true); // 12.5: 12, half a pixel left over
    EXPECT_EQ (panel.scrollOffset, 13);
    // An offset written from outside the wheel handling discards the half-pixel remainder. The
    // next 12.5 then rounds to 12 again: 100 − 12 = 88, not 87.
    panel.scrollOffset = 100;
    testing_helpers::mouse::wheel (browser.editor, at, 0.25f, 0.0f, true);
    EXPECT_EQ (panel.scrollOffset, 88);
}

TEST (PresetBrowserPanel, APressOnTheScrollThumbPicksNothingAndDraggingItScrollsTheList)
{
    struct Case
    {
        const char* what;
        const WindowSize& size;
        int items;
        int offsetBefore;
        int dragBy; // 0: a press and release on the spot
        int offsetAfter;
    };

    // The thumb's travel (the view's 328 pixels less the thumb) is the whole
    // scroll: 712 pixels over 225 with 40 presets, 259,672 over 308 with
    // 10,000 (a thumb of the smallest height, 20).
    const Case cases[] = {
        { "a press at the top", kMedium, 40, 0, 0, 0 },
        { "a press further down", kMedium, 40, 356, 0, 356 },
        { "dragged down 50 pixels", kMedium, 40, 0, 50, 158 },
        { "dragged up 50 pixels", kMedium, 40, 356, -50, 198 },
        { "dragged past the bottom", kMedium, 40, 0, 400, 712 },
        { "dragged past the top", kMedium, 40, 356, -400, 0 },
        { "10,000 presets, half-way down", kMedium, 10000, 0, 154, 129836 },
        { "10,000 presets, to the end", kMedium, 10000, 0, 308, 259672 },
        { "10,000 presets, back from the end", kMedium, 10000, 259672, -1, 258829 },
        { "Small", kSmall, 40, 0, 50, 158 },
        { "Large", kLarge, 40, 712, -225, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Browser browser (c.size, PresetBrowserPanel::userRowId, c.items);
        auto& panel = browser.panel();
        panel.scrollOffset = c.offsetBefore;

        // Where the thumb is drawn.
        const auto card = c.size.card;
        // The thumb's place is measured from a render, so the grip point follows however the thumb
        // is drawn at that size and offset.
        const auto thumb = testing_helpers::scrollThumbIn (testing_helpers::snapshot::render (browser.editor), card);
        ASSERT_GT (thumb.height, 0);

        // The thumb's leftmost and rightmost columns, to show that the whole three-pixel width
        // grips.
        for (const int x : { card.getRight() - 3, card.getRight() - 1 })
        {
            SCOPED_TRACE (x);
            // Restored for the second column, because the first pass moved the list.
            panel.scrollOffset = c.offsetBefore;
            const juce::Point<int> grip { x, browser.listTop() + thumb.top + thumb.height / 2 };

            if (c.dragBy == 0)
                testing_helpers::mouse::click (browser.editor, grip);
            else
                testing_helpers::mouse::drag (browser.editor, grip, grip.translated (0, c.dragBy));

            EXPECT_TRUE (browser.editor.chosen.empty()) << "no preset picked";
            EXPECT_EQ (browser.editor.closes, 0);
            // The marked preset is still the one Browser's fill set, Vintage's Mild Drive at 1.
            // Pressing the thumb moves no mark.
            EXPECT_EQ (panel.currentIndex, 1) << "the marked preset stays";
            EXPECT_EQ (panel.scrollOffset, c.offsetAfter);
        }

        // Released, the thumb lets go: a press on a row picks it again.
        browser.press (browser.rightRow (0));
        ASSERT_EQ (browser.editor.chosen.size(), 1u);
        // rightRow (0) is at list y 13, so it picks item (offset + 13) / 26. After a drag to 158
        // that is 171 / 26 = 6, list index 15.
        EXPECT_EQ (browser.editor.chosen.front(), kNumFactory + (c.offsetAfter + 13) / 26);
    }
}

TEST (PresetBrowserPanel, ThePressesBesideTheThumbStillPickTheirRow)
{
    Browser browser (kMedium, PresetBrowserPanel::userRowId, 40);
    const auto card = kMedium.card;

    // The thumb is 103 pixels high at the top of the list: below it, the
    // strip where it would travel belongs to the rows; so does the column
    // just left of it.
    browser.press ({ card.getRight() - 3, browser.listTop() + 26 * 5 + 13 });
    // Row 5's middle is at list y 143, below the 103-pixel thumb, so the thumb's strip there picks
    // row 5. Row 1 is pressed two pixels left of the thumb.
    browser.press ({ card.getRight() - 5, browser.listTop() + 26 * 1 + 13 });

    EXPECT_EQ (browser.editor.chosen, (std::vector<int> { kNumFactory + 5, kNumFactory + 1 }));
}

TEST (PresetBrowserPanel, HoverFollowsTheMouseAndRepaintsOnlyWhenARowChanges)
{
    const auto card = kMedium.card;
    Browser browser (kMedium);
    auto& panel = browser.panel();
    const int top = browser.listTop();

    struct Step
    {
        const char* what;
        juce::Point<int> at;
        int left, right;
        bool repaints;
    };

    // Hover repaints only when a row index changes. Moving within FACTORY, or between places that
    // hover nothing (past the last row, the header, outside the card), leaves both indices at -1
    // and repaints nothing. Mild Drive's row runs to the card's last column.
    const Step steps[] = {
        { "onto FACTORY", browser.leftRow (0), 0, -1, true },
        { "elsewhere on FACTORY", { card.getX(), top + 25 }, 0, -1, false },
        { "onto Open", browser.leftRow (3), 3, -1, true },
        { "onto the divider", { card.getX() + 130, top + 80 }, -1, -1, true },
        { "onto Mild Drive", browser.rightRow (1), -1, 1, true },
        { "elsewhere on Mild Drive", { card.getRight() - 1, top + 26 }, -1, 1, false },
        { "below the last preset", browser.rightRow (3), -1, -1, true },
        { "below the last category", { card.getX() + 60, top + 130 }, -1, -1, false },
        { "onto the header", { card.getX() + 60, card.getY() + 10 }, -1, -1, false },
        { "outside the card", { 5, 5 }, -1, -1, false },
        { "onto USER", browser.leftRow (4), 4, -1, true },
    };

    testing_helpers::RepaintProbe repaints (panel);

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        repaints.reset();
        testing_helpers::mouse::move (browser.editor, step.at);
        EXPECT_EQ (panel.hoverLeft, step.left);
        EXPECT_EQ (panel.hoverRight, step.right);
        EXPECT_EQ (repaints.whole, step.repaints ? 1 : 0);
        EXPECT_EQ (repaints.partial, 0);
    }

    // Leaving the panel clears the hover and repaints, even with nothing hovered.
    repaints.reset();
    // Leaving the panel clears the hover and repaints it once.
    testing_helpers::mouse::move (browser.editor, { -20, -20 });
    EXPECT_EQ (panel.hoverLeft, -1);
    EXPECT_EQ (repaints.whole, 1);

    // Moving to { 5, 5 } lands outside the card, so nothing is hovered there. The exit below
    // repaints anyway.
    testing_helpers::mouse::move (browser.editor, { 5, 5 });
    repaints.reset();
    testing_helpers::mouse::move (browser.editor, { -20, -20 });
    EXPECT_EQ (repaints.whole, 1);
}

TEST (PresetBrowserPanel, TheWheelLeavesTheHoveredIndexUntilTheMouseMoves)
{
    Browser browser (kMedium, PresetBrowserPanel::userRowId, 40);
    auto& panel = browser.panel();
    const auto at = browser.rightRow (2);

    testing_helpers::mouse::wheel (browser.editor, at, -1.0f);
    EXPECT_EQ (panel.scrollOffset, 50);
    // The wheel does not recompute the hover. Row 2's middle is at list y 65, which after 50
    // pixels of scroll is over item 4, yet the index stays 2.
    EXPECT_EQ (panel.hoverRight, 2) << "the hovered preset moves up with the list";

    testing_helpers::mouse::move (browser.editor, at + juce::Point<int> (1, 0));
    EXPECT_EQ (panel.hoverRight, 4); // (65 + 50) / 26
}

TEST (PresetBrowserPanel, PressesThatHitNothingDoNothing)
{
    const auto card = kMedium.card;
    const int top = card.getY() + 32;

    struct Case
    {
        const char* what;
        juce::Point<int> at;
    };

    // Each point lies on the divider, the header away from the close square, or the empty space
    // below the last category or the last preset. These are places inside the card that belong to
    // no row.
    const Case cases[] = {
        { "the divider column", { card.getX() + 130, top + 26 + 13 } },
        { "the divider at the top of the list", { card.getX() + 130, top } },
        { "the header's left end", { card.getX() + 10, card.getY() + 16 } },
        { "the header just left of the close square", { card.getRight() - 33, card.getY() + 16 } },
        { "below the last category", { card.getX() + 60, top + 130 } },
        { "the category column's last pixel row", { card.getX() + 129, card.getBottom() - 1 } },
        { "below the last preset", { card.getX() + 250, top + 78 } },
        { "the divider beside the first preset", { card.getX() + 130, top + 13 } },
        { "the header's right part", { card.getRight() - 40, card.getY() + 16 } },
        { "well below the last category", { card.getX() + 60, top + 143 } },
        { "the category column's bottom, in its middle", { card.getX() + 60, card.getBottom() - 1 } },
        { "well below the last preset", { card.getX() + 250, top + 91 } },
    };

    Browser browser (kMedium);
    auto& panel = browser.panel();

    for (const auto& c : cases)
    {
        for (auto button : { Button::left, Button::right, Button::middle })
        {
            SCOPED_TRACE (c.what);
            testing_helpers::mouse::move (browser.editor, c.at);
            // The probe is attached after the move, so only the press itself is checked for
            // repaints.
            testing_helpers::RepaintProbe repaints (panel);

            browser.press (c.at, button);

            EXPECT_EQ (browser.editor.closes, 0);
            EXPECT_TRUE (browser.editor.chosen.empty());
            // After all those presses, the selection, the fold and the mark must still be
            // Browser's defaults: Vintage selected, factory expanded, and factory index 1 marked.
            EXPECT_EQ (panel.selectedLeft, 2);
            EXPECT_TRUE (panel.factoryExpanded);
            EXPECT_TRUE (panel.currentIsFactory);
            EXPECT_EQ (panel.currentIndex, 1);
            EXPECT_EQ (repaints.whole + repaints.partial, 0);
        }
    }
}

TEST (PresetBrowserPanel, TheCloseSquareAndPressesOutsideTheCardCloseWithAnyButton)
{
    const auto card = kMedium.card;

    struct Case
    {
        const char* what;
        juce::Point<int> at;
    };

    // The close square covers the card's last 32 columns and first 32 rows. The later points lie
    // where the editor's own controls would be, but the panel covers the whole window, so pressing
    // them closes it too.
    const Case cases[] = {
        { "the close square's top left", { card.getRight() - 32, card.getY() } },
        { "the close square's bottom right", { card.getRight() - 1, card.getY() + 31 } },
        { "the middle of the close square", { card.getRight() - 16, card.getY() + 16 } },
        { "left of the card", { card.getX() - 1, card.getY() + 100 } },
        { "right of the card", { card.getRight(), card.getY() + 100 } },
        { "above the card", { card.getX() + 100, card.getY() - 1 } },
        { "below the card", { card.getX() + 100, card.getBottom() } },
        { "the window's corner", { 449, 779 } },
        { "the window's top left, by the bar's gear", { 5, 5 } },
        { "left of the card, beside the list", { card.getX() - 1, card.getY() + 42 } },
        { "right of the card, beside the list", { card.getRight(), card.getY() + 42 } },
        { "below the card, off its middle", { 200, card.getBottom() } },
        { "where the bar's Save lies", { 370, 27 } },
        { "on the bar's name plate", { 80, 27 } },
    };

    Browser browser (kMedium);
    auto& panel = browser.panel();
    // Running total: every case and every button adds exactly one close.
    int expected = 0;

    for (const auto& c : cases)
    {
        for (auto button : { Button::left, Button::right, Button::middle })
        {
            SCOPED_TRACE (c.what);
            browser.press (c.at, button);
            EXPECT_EQ (browser.editor.closes, ++expected);
        }
    }

    EXPECT_TRUE (browser.editor.chosen.empty());
    EXPECT_EQ (panel.selectedLeft, 2);
    EXPECT_EQ (panel.currentIndex, 1);
}

TEST (PresetBrowserPanel, PressingAPresetMarksItThenReportsIt)
{
    Browser browser (kMedium, PresetBrowserPanel::userRowId, 20);
    auto& panel = browser.panel();
    panel.scrollOffset = 40;

    testing_helpers::RepaintProbe repaints (panel);
    bool markedBeforeReport = false;
    panel.onPresetChosen = [&] (int presetIndex)
    {
        browser.editor.chosen.push_back (presetIndex);
        markedBeforeReport =
            ! panel.currentIsFactory && panel.currentIndex == presetIndex - kNumFactory && repaints.whole >= 1;
    };

    // The third row of the view shows item (2 * 26 + 13 + 40) / 26 = 4: the
    // fifth user preset, after the nine factory presets in the list.
    testing_helpers::mouse::move (browser.editor, browser.rightRow (2));
    repaints.reset();
    // A right press picks as a left one would.
    browser.press (browser.rightRow (2), Button::right);
    EXPECT_EQ (browser.editor.chosen, (std::vector<int> { 13 }));
    EXPECT_TRUE (markedBeforeReport);
    EXPECT_EQ (panel.scrollOffset, 40) << "a pick leaves the list where it is";

    // Refilling sets the scroll to 0. With no user presets, FACTORY lists all nine, and row 4 is
    // factory index 4.
    fill (panel, PresetBrowserPanel::factoryRowId, 0);
    browser.press (browser.rightRow (4), Button::middle);
    EXPECT_EQ (browser.editor.chosen.back(), 4);
    EXPECT_TRUE (panel.currentIsFactory);
    EXPECT_EQ (panel.currentIndex, 4);

    // Under Open, row 2 is Open's Full Brakka, list index 6 + 2 = 8.
    fill (panel, PresetBrowserPanel::openRowId, 0);
    browser.press (browser.rightRow (2));
    EXPECT_EQ (browser.editor.chosen.back(), 8);
    EXPECT_EQ (browser.editor.chosen.size(), 3u);
    EXPECT_EQ (browser.editor.closes, 0);
}

TEST (PresetBrowserPanelWithFocus, OnlyAPlainEscapeClosesAndIsConsumed)
{
    struct Case
    {
        const char* what;
        juce::KeyPress key;
        bool consumed;
    };

    using juce::KeyPress;
    using juce::ModifierKeys;
    // Only Escape with no modifier is consumed. Any modifier, or any other key, is passed on to
    // the parent.
    const Case cases[] = {
        { "Escape", KeyPress (KeyPress::escapeKey), true },
        { "shift Escape", KeyPress (KeyPress::escapeKey, ModifierKeys::shiftModifier, 0), false },
        { "ctrl Escape", KeyPress (KeyPress::escapeKey, ModifierKeys::ctrlModifier, 0), false },
        { "alt Escape", KeyPress (KeyPress::escapeKey, ModifierKeys::altModifier, 0), false },
        { "command Escape", KeyPress (KeyPress::escapeKey, ModifierKeys::commandModifier, 0), false },
        { "Return", KeyPress (KeyPress::returnKey), false },
        { "a letter", KeyPress ('a', {}, 'a'), false },
    };

    Browser browser (kMedium);
    auto& panel = browser.panel();
    // Waits until the desktop window has focus, because grabbing keyboard focus inside an
    // unfocused window would not leave the panel focused.
    ASSERT_TRUE (browser.window.waitForFocus());
    panel.grabKeyboardFocus();
    ASSERT_TRUE (panel.hasKeyboardFocus (false));

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        browser.editor.closes = 0;
        browser.editor.keysLeftToEditor = 0;

        // Through the window, as typed: a key the panel leaves goes on to its parent.
        browser.window.peer().handleKeyPress (c.key);
        EXPECT_EQ (browser.editor.closes, c.consumed ? 1 : 0);
        EXPECT_EQ (browser.editor.keysLeftToEditor, c.consumed ? 0 : 1);

        // Called directly as well, to check the return value. On Escape this calls onClose a
        // second time, which is why both counters are reset at the top of each case.
        EXPECT_EQ (panel.keyPressed (c.key), c.consumed);
    }
}

TEST (PresetBrowserPanel, UnsetCallbacksAreSkipped)
{
    Browser browser (kMedium);
    auto& panel = browser.panel();
    panel.onClose = nullptr;
    panel.onPresetChosen = nullptr;
    const auto card = kMedium.card;

    // The first two presses, outside the card and on the close square, along with Escape, would
    // each call onClose. With it unset, they must do nothing beyond returning.
    browser.press ({ 5, 5 });
    browser.press ({ card.getRight() - 16, card.getY() + 16 });
    // Escape is still reported as consumed without a callback, so it does not travel on to the
    // parent.
    EXPECT_TRUE (panel.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));

    browser.press (browser.rightRow (2));
    EXPECT_TRUE (panel.currentIsFactory);
    // Row 2 under Vintage is factory index 2, Full Brakka. The pick marks it even though nobody
    // hears about it.
    EXPECT_EQ (panel.currentIndex, 2) << "the row is marked all the same";
    EXPECT_EQ (browser.editor.closes, 0);
    EXPECT_TRUE (browser.editor.chosen.empty());
}

TEST (PresetBrowserPanel, PaintsTheDimmedWindowTheCardAndItsRows)
{
    Browser browser (kMedium);
    auto& panel = browser.panel();
    const auto card = kMedium.card;
    const int x = card.getX();
    const int top = browser.listTop();

    struct Pixel
    {
        const char* what;
        int px, py;
        juce::uint32 colour;
        int tolerance;
    };

    // Under the default fill, FACTORY and USER rows get 0xff1c1c1c, selected and marked rows get
    // 0xff1a1a2a, and unselected diode-mode and preset rows show the card's 0xff0d0d0d. A
    // two-pixel accent bar starts at the right column's first pixel, x + 131. Pixels under the
    // card's outline are only compared within 2.
    const Pixel pixels[] = {
        { "the window, dimmed by 0x88000000", 5, 5, 0xff3c3c3c, 1 },
        { "the card", card.getRight() - 10, card.getBottom() - 10, 0xff0d0d0d, 0 },
        { "the header", x + 10, card.getY() + 10, 0xff1a1a1a, 0 },
        { "the FACTORY row", x + 100, top + 5, 0xff1c1c1c, 0 },
        { "the selected Vintage row", x + 100, top + 26 + 5, 0xff1a1a2a, 0 },
        { "its accent bar under the card's outline", x + 1, top + 26 + 10, 0xff989898, 2 },
        { "an unselected row under the outline", x + 1, top + 10, 0xff464646, 2 },
        { "the Modern row: no fill", x + 100, top + 52 + 5, 0xff0d0d0d, 0 },
        { "the USER row", x + 100, top + 104 + 5, 0xff1c1c1c, 0 },
        { "the divider, half on its pixel", x + 130, top + 200, 0xff1f1f1f, 2 },
        { "the marked Mild Drive", x + 300, top + 26 + 10, 0xff1a1a2a, 0 },
        { "its accent bar", x + 131, top + 26 + 10, 0xffc0c0c0, 0 },
        { "its accent bar, second pixel", x + 132, top + 26 + 10, 0xffc0c0c0, 0 },
        { "an unmarked preset", x + 300, top + 10, 0xff0d0d0d, 0 },
        { "the right column's first pixel below the rows", x + 131, top + 200, 0xff0d0d0d, 0 },
    };

    auto image = testing_helpers::snapshot::render (browser.editor);

    for (const auto& p : pixels)
        EXPECT_TRUE (near (image.getPixelAt (p.px, p.py), p.colour, p.tolerance)) << p.what;

    // Hovered rows, one in each column; the marked and selected rows keep their colours.
    panel.hoverLeft = 2;
    panel.hoverRight = 2;
    image = testing_helpers::snapshot::render (browser.editor);
    EXPECT_TRUE (near (image.getPixelAt (x + 100, top + 52 + 5), 0xff222222, 0));
    EXPECT_TRUE (near (image.getPixelAt (x + 300, top + 52 + 10), 0xff222222, 0));
    // Hovering the selected Vintage row and the marked Mild Drive does not change their selected
    // colour.
    panel.hoverLeft = 1;
    panel.hoverRight = 1;
    image = testing_helpers::snapshot::render (browser.editor);
    EXPECT_TRUE (near (image.getPixelAt (x + 100, top + 26 + 5), 0xff1a1a2a, 0));
    EXPECT_TRUE (near (image.getPixelAt (x + 300, top + 26 + 10), 0xff1a1a2a, 0));
}

TEST (PresetBrowserPanel, DrawsEachTextInItsFontColourAndPlace)
{
    // Painted straight into an image, without a window. The size matches the coordinates taken
    // from kMedium's card, so the expected x positions line up.
    PresetBrowserPanel panel;
    panel.setSize (450, 780);
    fill (panel, PresetBrowserPanel::vintageRowId, 3);
    const int x = kMedium.card.getX();

    struct Text
    {
        float height;
        bool bold;
        juce::uint32 colour;
        juce::String texts; // in drawing order
        float firstX; // < 0: centred, not checked
    };

    const auto expandedArrow = juce::String::charToString (0x25bc);
    const auto collapsedArrow = juce::String::charToString (0x25b6);

    auto check = [&] (const juce::String& arrow)
    {
        // Text is grouped by font height, boldness and colour. Each group lists its strings in
        // drawing order, joined with spaces, and its glyphs are compared with the visible glyphs
        // of that string. firstX is the expected x of the group's first glyph. Other diode modes
        // are drawn only while the fold is open.
        const Text texts[] = {
            { 13.0f, true, 0xffc0c0c0, "PRESETS", -1.0f },
            { 14.0f, false, 0xffa0a0a0, juce::String::charToString (0x00d7), -1.0f },
            { 9.0f, false, 0xff808080, arrow, static_cast<float> (x + 6) },
            { 11.5f, false, 0xffa0a0a0, "FACTORY USER", static_cast<float> (x + 22) },
            { 11.0f, false, 0xffe0e0e0, "Vintage", static_cast<float> (x + 26) },
            { 11.0f, false, 0xff909090, panel.factoryExpanded ? "Modern Open" : "", static_cast<float> (x + 26) },
            { 12.0f, false, 0xffe0e0e0, "Mild Drive", static_cast<float> (x + 141) },
            { 12.0f, false, 0xffc0c0c0, "Clean Boost Full Brakka", static_cast<float> (x + 141) },
        };

        juce::Image image (juce::Image::ARGB, 450, 780, true);
        testing_helpers::GlyphRecorder recorder (image);
        {
            juce::Graphics g (recorder);
            panel.paint (g);
        }

        size_t accounted = 0;

        for (const auto& t : texts)
        {
            SCOPED_TRACE (t.texts);
            std::vector<testing_helpers::GlyphRecorder::Glyph> drawn;

            for (const auto& glyph : recorder.glyphs)
                if (glyph.fontHeight == t.height && glyph.bold == t.bold && glyph.colour == juce::Colour (t.colour))
                    drawn.push_back (glyph);

            std::vector<int> numbers;

            for (const auto& glyph : drawn)
                numbers.push_back (glyph.number);

            const auto font = t.bold ? compat::boldFont (t.height) : compat::plainFont (t.height);
            EXPECT_EQ (numbers, testing_helpers::visibleGlyphsOf (font, t.texts));

            // Checked only where the group has a fixed left edge and drew something. Centred texts
            // and the empty list of hidden diode modes are skipped.
            if (t.firstX >= 0.0f && ! drawn.empty())
            {
                EXPECT_FLOAT_EQ (drawn.front().x, t.firstX);
            }

            accounted += drawn.size();
        }

        // Every recorded glyph must belong to one of the groups above, so any extra text fails.
        EXPECT_EQ (accounted, recorder.glyphs.size()) << "no other text";
    };

    check (expandedArrow);

    // Collapsed, with FACTORY selected: the arrow points right and the
    // presets are labelled with their category.
    panel.factoryExpanded = false;
    panel.selectedLeft = 1;
    panel.rebuildLeftRows();
    panel.rebuildRightItems();
    juce::Image image (juce::Image::ARGB, 450, 780, true);
    testing_helpers::GlyphRecorder recorder (image);
    {
        juce::Graphics g (recorder);
        panel.paint (g);
    }

    std::vector<int> arrows, labels;

    for (const auto& glyph : recorder.glyphs)
    {
        // Only the arrow uses the 9-point font, and only the marked preset uses 12 points in
        // 0xffe0e0e0. These two filters separate them from every other glyph.
        if (glyph.fontHeight == 9.0f)
            arrows.push_back (glyph.number);
        else if (glyph.fontHeight == 12.0f && glyph.colour == juce::Colour (0xffe0e0e0))
            labels.push_back (glyph.number);
    }

    EXPECT_EQ (arrows, testing_helpers::visibleGlyphsOf (compat::plainFont (9.0f), collapsedArrow));
    EXPECT_EQ (labels, testing_helpers::visibleGlyphsOf (compat::plainFont (12.0f), "Vintage Mild Drive"));
}
