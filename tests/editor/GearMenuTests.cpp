// The gear menu as a player uses it, in a real window: its rows and ticks,
// picking each window size, dismissing it, and the help and about panels it
// shows as the editor wires them (over the whole window, in front, with the
// keys, laid out for the window's size; closed by a press beside the card,
// not by Escape nor by a press on it; shown again as they were left). Where
// each panel puts its card and children, and which presses close it, is in
// the panels' own tests (HelpAndAboutPanelTests.cpp).
//
// The menu is played through GearMenuPlayer.h: these tests move the
// display's pointer and run alone.

#include "EditorLayoutTable.h"
#include "GearMenuPlayer.h"
#include "editor/overlays/OverlayTestSupport.h"
#include "editor/overlays/PanelGeometry.h"
#include "editor/presets/PaintProbes.h"
#include "engine/ParameterIDs.h"
#include "helpers/DesktopWindow.h"
#include "helpers/DisplayPointer.h"
#include "helpers/EditorHarness.h"
#include "helpers/MessageLoop.h"
#include "helpers/Mouse.h"
#include "helpers/Snapshot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

namespace
{
    namespace mouse = testing_helpers::mouse;
    using namespace gear_menu;
    using editor_tests::kLarge;
    using editor_tests::kMedium;
    using EditorLayout::kWindowSizes;
    using Rect = juce::Rectangle<int>;
    using Point = juce::Point<int>;

    // Low enough on the screen that the menu has room above the gear button.
    constexpr Point kWindowTopLeft { 40, 150 };

    // A row of a shown menu as a player reads it: its text ("-" for a
    // separator), its tick, and whether it opens a sub-menu.
    struct Row
    {
        juce::String text;
        bool ticked = false;
        bool opensSubMenu = false;

        bool operator== (const Row& other) const
        {
            return text == other.text && ticked == other.ticked && opensSubMenu == other.opensSubMenu;
        }
    };

    std::ostream& operator<< (std::ostream& os, const Row& row)
    {
        return os << row.text << (row.ticked ? " (ticked)" : "") << (row.opensSubMenu ? " >" : "");
    }

    // Read through the rows' accessibility, which reports what they show.
    std::vector<Row> rowsOf (juce::Component& menu)
    {
        std::vector<Row> rows;

        for (auto* item : menu.getChildren())
        {
            auto* handler = item->getAccessibilityHandler();

            if (handler == nullptr || handler->getRole() != juce::AccessibilityRole::menuItem)
            {
                rows.push_back ({ "-" });
                continue;
            }

            const auto state = handler->getCurrentState();
            rows.push_back ({ handler->getTitle(), state.isChecked(), state.isExpandable() });
        }

        return rows;
    }

    std::vector<Row> sizeRowsTicking (int row)
    {
        return { { "Small", row == 0 }, { "Medium", row == 1 }, { "Large", row == 2 } };
    }

    const std::vector<Row> kMainRows { { "Size", false, true }, { "-" }, { "Help" }, { "About" } };

    // Picks a size through the gear menu; given a row, first checks that the
    // sizes come up with that one ticked.
    void chooseSize (Tarnhowl2Editor& e, const char* name, std::optional<int> tickedRow = std::nullopt)
    {
        auto* menu = openGearMenu (e);
        ASSERT_NE (menu, nullptr);
        auto* sizes = openSizeMenu (*menu);
        ASSERT_NE (sizes, nullptr);

        if (tickedRow.has_value())
        {
            EXPECT_EQ (rowsOf (*sizes), sizeRowsTicking (*tickedRow));
        }

        pick (*sizes, name);
    }

    // The gear menu's row for a window size name.
    size_t rowOf (const char* name)
    {
        for (size_t row = 0; row < kWindowSizes.size(); ++row)
            if (juce::String (kWindowSizes[row].name) == name)
                return row;

        ADD_FAILURE() << name;
        return 1;
    }

    juce::TextButton& closeButtonOf (juce::Component& panel)
    {
        return overlay_tests::findChild<juce::TextButton> (panel, "CLOSE");
    }

    juce::Component& panelNamed (Tarnhowl2Editor& e, const juce::String& item)
    {
        return item == "Help" ? static_cast<juce::Component&> (*e.helpPanel)
                              : static_cast<juce::Component&> (*e.aboutPanel);
    }

    float raw (Tarnhowl2Processor& processor, const char* id)
    {
        return processor.apvts.getRawParameterValue (id)->load();
    }
}

// An editor in a window of its own, holding the display's keyboard focus.
class GearMenuWithFocus : public ::testing::Test
{
protected:
    void SetUp() override { showWindow(); }

    void showWindow()
    {
        window = std::make_unique<testing_helpers::DesktopWindow> (harness.editor(), kWindowTopLeft);
        ASSERT_TRUE (window->waitForFocus()) << "the window has the keys";
    }

    void reopenEditor()
    {
        window.reset();
        harness.reopenEditor();
        showWindow();
    }

    Tarnhowl2Editor& editor() { return harness.editor(); }

    testing_helpers::EditorHarness harness;
    std::unique_ptr<testing_helpers::DesktopWindow> window;
};

TEST_F (GearMenuWithFocus, OpensAboveTheGearButtonInTheBarsLookWithSizeHelpAndAbout)
{
    auto& e = editor();
    auto* menu = openGearMenu (e);
    ASSERT_NE (menu, nullptr);

    EXPECT_EQ (rowsOf (*menu), kMainRows);
    EXPECT_EQ (&menu->getLookAndFeel(), &e.presetBarLookAndFeel);

    // Upwards, its left edge on the button's.
    const auto gear = e.gearButton.getScreenBounds();
    EXPECT_EQ (menu->getScreenBounds().getBottom(), gear.getY());
    EXPECT_EQ (menu->getScreenX(), gear.getX());

    // The sizes come up in the same look, the current one ticked.
    auto* sizes = openSizeMenu (*menu);
    ASSERT_NE (sizes, nullptr);
    EXPECT_EQ (rowsOf (*sizes), sizeRowsTicking (1));
    EXPECT_EQ (&sizes->getLookAndFeel(), &e.presetBarLookAndFeel);

    pick (*sizes, "Medium");
    EXPECT_EQ (e.getBounds().getWidth(), kMedium.width);
    EXPECT_EQ (e.getHeight(), kMedium.height);
}

TEST_F (GearMenuWithFocus, EachSizePickedResizesTheWindowAndLaysOutEveryChildForItAndIsTickedNextTime)
{
    auto& e = editor();

    // Every size reached from another, and Medium picked while in use.
    for (const auto* name : { "Large", "Small", "Medium", "Medium" })
    {
        SCOPED_TRACE (name);
        const auto previous = e.windowSizeIndex;

        ASSERT_NO_FATAL_FAILURE (chooseSize (e, name, previous));

        const auto& expected = kWindowSizes[rowOf (name)];
        EXPECT_EQ (e.windowSizeIndex, static_cast<int> (rowOf (name)));
        EXPECT_EQ (e.getWidth(), expected.width);
        EXPECT_EQ (e.getHeight(), expected.height);
        EXPECT_EQ (e.getPeer()->getBounds().getWidth(), expected.width) << "the window follows";
        EXPECT_EQ (e.getPeer()->getBounds().getHeight(), expected.height);
        editor_tests::expectEveryChildLaidOutForItsSize (e);
        EXPECT_FALSE (e.helpPanel->isVisible());
        EXPECT_FALSE (e.aboutPanel->isVisible());
    }
}

TEST_F (GearMenuWithFocus, TheWholeWindowIsPaintedAgainAfterItHasGrown)
{
    // The window takes its new size only after the editor's own repaint,
    // which the framework keeps within the old size: without a repaint of
    // the whole window afterwards, the part it grew by could stay unpainted.
    auto& e = editor();
    auto* menu = openGearMenu (e);
    ASSERT_NE (menu, nullptr);
    auto* sizes = openSizeMenu (*menu);
    ASSERT_NE (sizes, nullptr);

    testing_helpers::RepaintProbe probe (*e.getTopLevelComponent());

    struct SizeWatch final : public juce::ComponentListener
    {
        explicit SizeWatch (testing_helpers::RepaintProbe& p) : probe (p) {}

        void componentMovedOrResized (juce::Component&, bool, bool wasResized) override
        {
            if (wasResized)
                repaintsWhenResized = probe.whole;
        }

        testing_helpers::RepaintProbe& probe;
        int repaintsWhenResized = -1;
    } watch (probe);

    e.addComponentListener (&watch);
    pick (*sizes, "Large");
    e.removeComponentListener (&watch);

    ASSERT_EQ (e.getHeight(), kLarge.height);
    ASSERT_GE (watch.repaintsWhenResized, 1) << "the resize's own repaint";
    EXPECT_GT (probe.whole, watch.repaintsWhenResized) << "a repaint of the whole window after the resize";
}

TEST_F (GearMenuWithFocus, DismissedByAClickElsewhereItChangesNothing)
{
    auto& e = editor();
    chooseSize (e, "Small");
    const auto bounds = e.getBounds();

    auto* menu = openGearMenu (e);
    ASSERT_NE (menu, nullptr);

    // An empty spot of the pedal, clear of the menu.
    clickOn (e, { 20, 500 });
    EXPECT_TRUE (waitForMenus (0)) << "the menu closes";
    EXPECT_TRUE (testing_helpers::deliverPostedMessages());

    EXPECT_EQ (e.getBounds(), bounds);
    EXPECT_EQ (e.windowSizeIndex, 0);
    EXPECT_FALSE (e.helpPanel->isVisible());
    EXPECT_FALSE (e.aboutPanel->isVisible());

    // Small is still the one ticked.
    ASSERT_NO_FATAL_FAILURE (chooseSize (e, "Small", 0));
}

TEST_F (GearMenuWithFocus, HelpAndAboutCoverTheWholeWindowInFrontWithTheKeysAtEachSize)
{
    auto& e = editor();
    std::optional<Rect> previousWindow;

    for (size_t row = 0; row < kWindowSizes.size(); ++row)
    {
        const auto size = kWindowSizes[row];
        SCOPED_TRACE (size.name);
        e.setSize (size.width, size.height);
        const Rect whole { 0, 0, size.width, size.height };

        // Hidden, the panels kept the size of the window they were last
        // shown over; shown, they are laid out afresh for this one.
        if (previousWindow.has_value())
        {
            EXPECT_EQ (e.helpPanel->getBounds(), *previousWindow) << "a hidden panel keeps its size";
            EXPECT_EQ (e.aboutPanel->getBounds(), *previousWindow);
        }

        for (const auto* item : { "Help", "About" })
        {
            SCOPED_TRACE (item);
            choosePanel (e, item);
            auto& panel = panelNamed (e, item);

            EXPECT_TRUE (panel.isVisible());
            EXPECT_EQ (panel.getBounds(), whole);
            EXPECT_EQ (testing_helpers::frontChild (e), &panel) << "in front of every child";
            EXPECT_TRUE (panel.hasKeyboardFocus (true));

            // The card and its children where the panel puts them for this
            // size, and "CLOSE" drawn as a bar button.
            auto& close = closeButtonOf (panel);
            EXPECT_EQ (&close.getLookAndFeel(), &e.presetBarLookAndFeel);

            if (juce::String (item) == "Help")
            {
                const auto& expected = overlay_tests::kHelpGeometry[row];
                ASSERT_EQ (expected.size.width, size.width);
                EXPECT_EQ (close.getBounds(), expected.close);

                auto& viewport = overlay_tests::findChild<juce::Viewport> (panel);
                EXPECT_EQ (viewport.getBounds(), expected.viewport);
                auto* content = dynamic_cast<HelpPanel::ContentView*> (viewport.getViewedComponent());
                ASSERT_NE (content, nullptr);
                EXPECT_EQ (content->getWidth(), expected.textWidth) << "the bar look's 8 px scroll bar beside it";
                EXPECT_EQ (content->getHeight(), static_cast<int> (std::ceil (content->getLayout().getHeight())) + 20);
            }
            else
            {
                const auto& expected = overlay_tests::kAboutGeometry[row];
                ASSERT_EQ (expected.size.width, size.width);
                EXPECT_EQ (close.getBounds(), expected.close);
                EXPECT_EQ (overlay_tests::findChild<juce::TextEditor> (panel).getBounds(), expected.text);
            }

            const auto image = testing_helpers::snapshot::render (e);
            const auto closeBody = close.getBounds().getTopLeft() + Point (4, 4);
            EXPECT_EQ (overlay_tests::pixel (image, closeBody.x, closeBody.y), 0xff222222u) << "the bar's button body";
            EXPECT_EQ (overlay_tests::pixel (image, close.getX(), close.getBottom() - 10), 0xff555555u)
                << "and its outline";

            clickOn (e, mouse::centreOf (e, close));
            EXPECT_FALSE (panel.isVisible());
        }

        previousWindow = whole;
    }
}

TEST_F (GearMenuWithFocus, APanelClosesByAPressBesideItsCardNotByEscapeNorAPressOnItAndNothingBeneathGetsOne)
{
    auto& e = editor();
    const auto bypassBefore = raw (harness.processor, ParamIDs::bypass);

    for (const auto* item : { "Help", "About" })
    {
        SCOPED_TRACE (item);
        const auto card = juce::String (item) == "Help" ? overlay_tests::kHelpGeometry[1].card
                                                        : overlay_tests::kAboutGeometry[1].card;
        choosePanel (e, item);
        auto& panel = panelNamed (e, item);
        ASSERT_TRUE (panel.hasKeyboardFocus (true)) << "the keys go to the panel";

        window->peer().handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
        EXPECT_TRUE (testing_helpers::deliverPostedMessages());
        EXPECT_TRUE (panel.isVisible()) << "Escape";

        clickOn (e, { card.getX(), card.getCentreY() });
        clickOn (e, { card.getRight() - 1, card.getCentreY() }, mouse::Button::right);
        EXPECT_TRUE (panel.isVisible()) << "presses on the card's edges";

        // Just below the card, where the footswitch lies under the dim.
        const Point below { card.getCentreX(), card.getBottom() };
        ASSERT_TRUE (e.footswitch.getBounds().contains (below));
        clickOn (e, below);
        EXPECT_FALSE (panel.isVisible()) << "a press beside the card";

        EXPECT_TRUE (testing_helpers::deliverPostedMessages());
        EXPECT_EQ (raw (harness.processor, ParamIDs::bypass), bypassBefore) << "the footswitch got no press";
        EXPECT_EQ (e.windowSizeIndex, 1);
    }
}

TEST_F (GearMenuWithFocus, HelpShownAgainKeepsItsScrollPosition)
{
    auto& e = editor();
    choosePanel (e, "Help");
    auto& viewport = overlay_tests::findChild<juce::Viewport> (*e.helpPanel);

    mouse::wheel (e, { 200, 400 }, -0.5f);
    const auto scrolled = viewport.getViewPositionY();
    ASSERT_GT (scrolled, 0) << "the wheel scrolls the text";

    clickOn (e, mouse::centreOf (e, closeButtonOf (*e.helpPanel)));
    ASSERT_FALSE (e.helpPanel->isVisible());
    choosePanel (e, "Help");
    EXPECT_EQ (viewport.getViewPositionY(), scrolled);
}

TEST_F (GearMenuWithFocus, AnEditorReopenedAfterLargeIsMediumAgain)
{
    chooseSize (editor(), "Large");
    ASSERT_EQ (editor().getHeight(), kLarge.height);

    reopenEditor();
    auto& e = editor();
    EXPECT_EQ (e.getWidth(), kMedium.width);
    EXPECT_EQ (e.getHeight(), kMedium.height);
    EXPECT_EQ (e.windowSizeIndex, 1);

    ASSERT_NO_FATAL_FAILURE (chooseSize (e, "Medium", 1));
}

TEST_F (GearMenuWithFocus, TheWindowClosedWhileTheMenuIsOpenTakesTheMenuAway)
{
    auto* menu = openGearMenu (editor());
    ASSERT_NE (menu, nullptr);
    ASSERT_NE (openSizeMenu (*menu), nullptr);

    // The answer, if any, finds no editor; nothing may touch the old one.
    window.reset();
    harness.closeEditor();
    EXPECT_TRUE (waitForMenus (0)) << "the menu goes with its button";
    EXPECT_TRUE (testing_helpers::deliverPostedMessages());
}
