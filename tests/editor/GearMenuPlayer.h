#pragma once

// Playing the gear menu as a player does, in a real window. The menu is the
// framework's real pop-up window on the display, clicked through its own
// peer. It follows the display's pointer on a timer, takes a click only once
// it has been up for a quarter of a second, and closes when the program loses
// the keyboard focus: these helpers move the display's pointer with every
// event and wait out what is left of that quarter second before a click, so
// the tests that use them run alone (suites named ...WithFocus).

#include "editor/Tarnhowl2Editor.h"
#include "helpers/DesktopWindow.h"
#include "helpers/DisplayPointer.h"
#include "helpers/MessageLoop.h"
#include "helpers/Mouse.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

namespace gear_menu
{
    // A menu takes no click until it has been up for a quarter second: the
    // framework's guard against the release of the click that opened it.
    // That is wall time; the helpers wait for no more of it than is left
    // when they click.
    inline constexpr juce::uint32 kMenuIgnoresClicksForMs = 250;

    // When a menu was first seen on the screen (no earlier than the framework
    // made it), kept on the menu's window.
    inline const juce::Identifier kFirstSeenAt { "gearMenuPlayerFirstSeenAt" };

    // The pop-up menus on the screen.
    inline std::vector<juce::Component*> shownMenus()
    {
        std::vector<juce::Component*> menus;
        auto& desktop = juce::Desktop::getInstance();

        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* window = desktop.getComponent (i); window->isShowing())
                if (auto* handler = window->getAccessibilityHandler();
                    handler != nullptr && handler->getRole() == juce::AccessibilityRole::popupMenu)
                    menus.push_back (window);

        return menus;
    }

    // Runs the message loop until the given number of menus is up (the
    // framework shows a sub-menu on a timer) or three seconds have passed.
    inline bool waitForMenus (size_t count)
    {
        return testing_helpers::runUntil ([count] { return shownMenus().size() == count; }, 3000);
    }

    inline void noteFirstSeen (juce::Component& menu)
    {
        menu.getProperties().set (kFirstSeenAt, static_cast<juce::int64> (juce::Time::getMillisecondCounter()));
    }

    // Runs the message loop until the menu takes clicks.
    inline void waitUntilItTakesClicks (juce::Component& menu)
    {
        const auto firstSeen =
            static_cast<juce::uint32> (static_cast<juce::int64> (menu.getProperties()[kFirstSeenAt]));
        const auto ready = firstSeen + kMenuIgnoresClicksForMs;
        testing_helpers::runUntil ([ready] { return juce::Time::getMillisecondCounter() > ready; });
    }

    inline juce::Component& rowNamed (juce::Component& menu, const juce::String& text)
    {
        for (auto* item : menu.getChildren())
            if (auto* handler = item->getAccessibilityHandler(); handler != nullptr && handler->getTitle() == text)
                return *item;

        ADD_FAILURE() << "the menu has no row " << text;
        throw std::runtime_error ("missing row");
    }

    // The pointer moved to a point of a component, and its window told.
    inline void hover (juce::Component& component, juce::Point<int> position)
    {
        testing_helpers::moveDisplayPointer (component.localPointToGlobal (position));
        testing_helpers::mouse::move (component, position);
        testing_helpers::deliverWindowEvents();
    }

    inline void clickOn (juce::Component& component, juce::Point<int> position,
                         testing_helpers::mouse::Button button = testing_helpers::mouse::Button::left)
    {
        hover (component, position);
        testing_helpers::mouse::click (component, position, button);
    }

    // Clicks the gear button; the menu that comes up.
    inline juce::Component* openGearMenu (Tarnhowl2Editor& e)
    {
        clickOn (e, testing_helpers::mouse::centreOf (e, e.gearButton));

        if (! waitForMenus (1))
        {
            ADD_FAILURE() << "no menu came up";
            return nullptr;
        }

        auto* menu = shownMenus().front();
        noteFirstSeen (*menu);
        return menu;
    }

    // Rests the pointer on "Size" until the sizes come up beside it.
    inline juce::Component* openSizeMenu (juce::Component& menu)
    {
        auto& size = rowNamed (menu, "Size");
        hover (size, size.getLocalBounds().getCentre());

        if (! waitForMenus (2))
        {
            ADD_FAILURE() << "no sizes came up";
            return nullptr;
        }

        const auto menus = shownMenus();
        auto* sizes = menus[0] == &menu ? menus[1] : menus[0];
        noteFirstSeen (*sizes);
        return sizes;
    }

    // Clicks a row; the menu goes and its answer is carried out.
    inline void pick (juce::Component& menu, const juce::String& text)
    {
        auto& row = rowNamed (menu, text);
        hover (row, row.getLocalBounds().getCentre());
        waitUntilItTakesClicks (menu);
        testing_helpers::mouse::click (row, row.getLocalBounds().getCentre());

        EXPECT_TRUE (waitForMenus (0)) << "the menu closes";
        EXPECT_TRUE (testing_helpers::deliverPostedMessages());
    }

    // Shows the help ("Help") or about ("About") panel through the menu.
    inline void choosePanel (Tarnhowl2Editor& e, const char* name)
    {
        auto* menu = openGearMenu (e);
        ASSERT_NE (menu, nullptr);
        pick (*menu, name);
    }
}
