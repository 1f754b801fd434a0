#pragma once

// Playing the gear menu as a player does, in a real window. The menu is the
// framework's real pop-up window on the display, clicked through its own
// peer. It follows the display's pointer on a timer, takes a click only once
// it has been up for a quarter of a second, and closes when the program loses
// the keyboard focus: these helpers move the display's pointer with every
// event and wait that quarter second, so the tests that use them run alone
// (suites named ...WithFocus).

#include "MessagePump.h"
#include "editor/Tarnhowl2Editor.h"
#include "helpers/DisplayPointer.h"
#include "helpers/MessageLoop.h"
#include "helpers/Mouse.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

namespace gear_menu
{
    // A menu takes a click only once it has been up for a quarter second.
    inline constexpr int kMenuSettleMs = 300;

    inline bool waitUntil (const std::function<bool()>& condition, int milliseconds = 3000)
    {
        const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (milliseconds);

        while (! condition())
        {
            if (juce::Time::getMillisecondCounter() > end)
                return false;

            tarnhowl::pumpMessages (5);
        }

        return true;
    }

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
        tarnhowl::pumpMessages (20);
    }

    inline void clickOn (juce::Component& component, juce::Point<int> position,
                         testing_helpers::mouse::Button button = testing_helpers::mouse::Button::left)
    {
        hover (component, position);
        testing_helpers::mouse::click (component, position, button);
    }

    // Clicks the gear button; the menu that comes up, ready for a click.
    inline juce::Component* openGearMenu (Tarnhowl2Editor& e)
    {
        clickOn (e, testing_helpers::mouse::centreOf (e, e.gearButton));

        if (! waitUntil ([] { return shownMenus().size() == 1; }))
        {
            ADD_FAILURE() << "no menu came up";
            return nullptr;
        }

        tarnhowl::pumpMessages (kMenuSettleMs);
        return shownMenus().front();
    }

    // Rests the pointer on "Size" until the sizes come up beside it.
    inline juce::Component* openSizeMenu (juce::Component& menu)
    {
        auto& size = rowNamed (menu, "Size");
        hover (size, size.getLocalBounds().getCentre());

        if (! waitUntil ([] { return shownMenus().size() == 2; }))
        {
            ADD_FAILURE() << "no sizes came up";
            return nullptr;
        }

        tarnhowl::pumpMessages (kMenuSettleMs);
        const auto menus = shownMenus();
        return menus[0] == &menu ? menus[1] : menus[0];
    }

    // Clicks a row; the menu goes and its answer is carried out.
    inline void pick (juce::Component& menu, const juce::String& text)
    {
        auto& row = rowNamed (menu, text);
        clickOn (row, row.getLocalBounds().getCentre());

        EXPECT_TRUE (waitUntil ([] { return shownMenus().empty(); })) << "the menu closes";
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
