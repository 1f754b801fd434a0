// The rule that keeps the keys in the front overlay, on a window of plain
// parts: what is closed off while an overlay is shown (also a part enabled
// meanwhile), how Tab and Shift-Tab cycle, and where the keys go back to.
// The editor's own overlays are played with real keys in
// OverlayKeyboardTests.cpp.

#include "editor/overlays/OverlayFocusTrap.h"
#include "helpers/DesktopWindow.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
    // A window with two buttons of its own ("Off" starts disabled) and two
    // overlays: a card with two buttons, and a panel that takes the keys
    // itself.
    struct Window final : public juce::Component
    {
        Window()
        {
            setSize (300, 200);

            for (auto* button : { &bar, &off })
                addAndMakeVisible (button);

            bar.setBounds (10, 10, 60, 20);
            off.setBounds (80, 10, 60, 20);
            off.setEnabled (false);

            card.addAndMakeVisible (yes);
            card.addAndMakeVisible (no);
            yes.setBounds (10, 100, 60, 20);
            no.setBounds (80, 100, 60, 20);
            addChildComponent (card);

            panel.setWantsKeyboardFocus (true);
            addChildComponent (panel);

            trap.watch (card);
            trap.watch (panel);
        }

        // Shown and brought to the front without asking for the keys.
        void show (juce::Component& overlay)
        {
            overlay.setBounds (getLocalBounds());
            overlay.setVisible (true);
            overlay.toFront (false);
        }

        juce::TextButton bar { "Bar" }, off { "Off" };
        juce::Component card;
        juce::TextButton yes { "Yes" }, no { "No" };
        juce::Component panel;
        OverlayFocusTrap trap { *this };
    };

    juce::Component* focused()
    {
        return juce::Component::getCurrentlyFocusedComponent();
    }
}

TEST (OverlayFocusTrap, WhatLiesUnderTheFrontOverlayCannotTakeTheKeysWhileItIsShown)
{
    Window w;
    EXPECT_EQ (w.trap.frontOverlay(), nullptr);
    EXPECT_TRUE (w.bar.getWantsKeyboardFocus());
    EXPECT_TRUE (w.panel.getWantsKeyboardFocus());

    w.show (w.card);
    EXPECT_EQ (w.trap.frontOverlay(), &w.card);
    EXPECT_FALSE (w.bar.getWantsKeyboardFocus());
    EXPECT_FALSE (w.panel.getWantsKeyboardFocus()) << "a hidden overlay under it";
    EXPECT_TRUE (w.yes.getWantsKeyboardFocus());
    EXPECT_TRUE (w.no.getWantsKeyboardFocus());

    w.off.setEnabled (true);
    EXPECT_FALSE (w.off.getWantsKeyboardFocus()) << "enabled while covered, it stays closed off";

    // The panel over the card holds the keys; the card's parts are under it.
    w.show (w.panel);
    EXPECT_EQ (w.trap.frontOverlay(), &w.panel);
    EXPECT_TRUE (w.panel.getWantsKeyboardFocus());
    EXPECT_FALSE (w.yes.getWantsKeyboardFocus());
    EXPECT_FALSE (w.bar.getWantsKeyboardFocus());

    // Brought to the front again, the card holds them.
    w.card.toFront (false);
    EXPECT_EQ (w.trap.frontOverlay(), &w.card);
    EXPECT_TRUE (w.yes.getWantsKeyboardFocus());
    EXPECT_FALSE (w.panel.getWantsKeyboardFocus());

    w.card.setVisible (false);
    EXPECT_EQ (w.trap.frontOverlay(), &w.panel);
    w.panel.setVisible (false);
    EXPECT_EQ (w.trap.frontOverlay(), nullptr);

    for (auto* part : std::initializer_list<juce::Component*> { &w.bar, &w.off, &w.panel, &w.yes, &w.no })
        EXPECT_TRUE (part->getWantsKeyboardFocus());

    // An overlay deleted while it is shown gives everything back.
    {
        auto extra = std::make_unique<juce::Component>();
        w.addChildComponent (*extra);
        w.trap.watch (*extra);
        w.show (*extra);
        EXPECT_EQ (w.trap.frontOverlay(), extra.get());
        EXPECT_FALSE (w.bar.getWantsKeyboardFocus());
    }

    EXPECT_EQ (w.trap.frontOverlay(), nullptr);
    EXPECT_TRUE (w.bar.getWantsKeyboardFocus());
}

TEST (OverlayFocusTrapWithFocus, TheKeysMoveIntoTheFrontOverlayCycleThereAndComeBack)
{
    Window w;
    testing_helpers::DesktopWindow window (w);
    ASSERT_TRUE (window.waitForFocus());
    auto& peer = window.peer();

    const auto press = [&peer] (int code, juce::ModifierKeys modifiers = {})
    { peer.handleKeyPress (juce::KeyPress (code, modifiers, 0)); };

    w.bar.grabKeyboardFocus();
    ASSERT_EQ (focused(), &w.bar);

    w.show (w.card);
    EXPECT_EQ (focused(), &w.yes) << "the keys moved into the card";

    // Forwards and backwards with wrapping, with any modifiers.
    const std::pair<juce::ModifierKeys, juce::Component*> steps[] = {
        { {}, &w.no },
        { {}, &w.yes },
        { juce::ModifierKeys::shiftModifier, &w.no },
        { juce::ModifierKeys::shiftModifier, &w.yes },
        { juce::ModifierKeys::ctrlModifier, &w.no },
    };

    for (const auto& [modifiers, expected] : steps)
    {
        press (juce::KeyPress::tabKey, modifiers);
        EXPECT_EQ (focused(), expected);
    }

    // The panel over the card takes the keys itself and keeps them.
    w.show (w.panel);
    EXPECT_EQ (focused(), &w.panel);
    press (juce::KeyPress::tabKey);
    EXPECT_EQ (focused(), &w.panel);
    press (juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier);
    EXPECT_EQ (focused(), &w.panel);

    // A press of the window's own button from code does not take them.
    w.bar.grabKeyboardFocus();
    EXPECT_EQ (focused(), &w.panel);

    w.panel.setVisible (false);
    EXPECT_TRUE (w.card.isParentOf (focused())) << "back in the card";

    w.card.setVisible (false);
    EXPECT_EQ (focused(), &w.bar) << "back with what had them before";

    // What had them has gone meanwhile: they are left on nothing hidden.
    w.show (w.card);
    w.bar.setVisible (false);
    w.card.setVisible (false);
    EXPECT_TRUE (focused() == nullptr || focused()->isShowing());
    EXPECT_NE (focused(), &w.bar);
}
