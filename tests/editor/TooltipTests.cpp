// The controls' tooltips: each knob, selector, toggle, footswitch, bar button
// and the name plate describes itself in the help's own words, and the
// editor's one tooltip window shows the description of the control under a
// resting pointer, drawn in the bar's look over the editor.

#include "EditorLayoutTable.h"
#include "editor/overlays/HelpTextReading.h"
#include "helpers/DisplayPointer.h"
#include "helpers/EditorPlayer.h"
#include "helpers/MessageLoop.h"
#include "helpers/Snapshot.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    using testing_helpers::EditorHarness;
    using testing_helpers::EditorPlayer;
    using TooltipsWithFocus = testing_helpers::EditorPlayerTest;

    struct Described
    {
        const char* what;
        std::function<juce::Component&(Tarnhowl2Editor&)> component;
        const char* heading; // of the help section with its description
        size_t paragraph;
    };

    const Described kDescribed[] = {
        { "Drive", [] (Tarnhowl2Editor& e) -> juce::Component& { return e.driveKnob; }, "CONTROLS", 0 },
        { "Tone", [] (Tarnhowl2Editor& e) -> juce::Component& { return e.toneKnob; }, "CONTROLS", 1 },
        { "Level", [] (Tarnhowl2Editor& e) -> juce::Component& { return e.levelKnob; }, "CONTROLS", 2 },
        { "Diode", [] (Tarnhowl2Editor& e) -> juce::Component& { return e.diodeModeSelector; }, "SELECTORS", 0 },
        { "Oversample", [] (Tarnhowl2Editor& e) -> juce::Component& { return e.oversamplingSelector; }, "SELECTORS",
          1 },
        { "Bypass mode", [] (Tarnhowl2Editor& e) -> juce::Component& { return e.bypassModeToggle; }, "SELECTORS", 2 },
        { "Footswitch", [] (Tarnhowl2Editor& e) -> juce::Component& { return e.footswitch; }, "FOOTSWITCH", 0 },
        { "Gear", [] (Tarnhowl2Editor& e) -> juce::Component& { return e.gearButton; }, "SIZE", 0 },
        { "<", [] (Tarnhowl2Editor& e) -> juce::Component& { return e.prevPresetButton; }, "PRESET SYSTEM", 0 },
        { ">", [] (Tarnhowl2Editor& e) -> juce::Component& { return e.nextPresetButton; }, "PRESET SYSTEM", 0 },
        { "Name plate", [] (Tarnhowl2Editor& e) -> juce::Component& { return e.presetLabel; }, "PRESET SYSTEM", 1 },
        { "Save", [] (Tarnhowl2Editor& e) -> juce::Component& { return e.savePresetButton; }, "PRESET SYSTEM", 2 },
        { "Delete", [] (Tarnhowl2Editor& e) -> juce::Component& { return e.deletePresetButton; }, "PRESET SYSTEM", 3 },
    };

    juce::String tooltipOf (juce::Component& component)
    {
        auto* client = dynamic_cast<juce::TooltipClient*> (&component);
        return client != nullptr ? client->getTooltip() : juce::String();
    }

    // The tooltip window follows the display's own pointer: both it and the
    // events through the window's peer go there.
    void pointAt (EditorPlayer& player, juce::Point<int> position)
    {
        testing_helpers::moveDisplayPointer (player.editor().localPointToGlobal (position));
        player.moveTo (position);
    }

    using editor_tests::kLarge;
    using editor_tests::kMedium;
    using editor_tests::kSmall;
    using editor_tests::WindowSize;
}

TEST (Tooltips, EachControlAndBarButtonDescribesItselfInTheHelpsOwnWords)
{
    EditorHarness harness;
    auto& e = harness.editor();

    const auto help = editor_tests::readHelp();

    for (const auto& described : kDescribed)
    {
        SCOPED_TRACE (described.what);
        const auto* section = editor_tests::sectionHeaded (help, described.heading);
        ASSERT_NE (section, nullptr);
        ASSERT_LT (described.paragraph, section->paragraphs.size());
        const auto tip = tooltipOf (described.component (e));
        EXPECT_TRUE (tip.isNotEmpty());
        EXPECT_TRUE (section->paragraphs[described.paragraph].readsAs (tip)) << tip;
    }

    EXPECT_TRUE (tooltipOf (e.led).isEmpty()) << "the LED takes no pointer";

    // One tooltip window, the editor's own child, in the bar's look; its
    // rounded corners let the editor show through, and the pointer passes
    // through it to the control beneath.
    int windows = 0;

    for (auto* child : e.getChildren())
        windows += dynamic_cast<juce::TooltipWindow*> (child) != nullptr ? 1 : 0;

    EXPECT_EQ (windows, 1);
    ASSERT_NE (e.tooltipWindow, nullptr);
    EXPECT_EQ (e.tooltipWindow->getParentComponent(), &e);
    EXPECT_EQ (&e.tooltipWindow->getLookAndFeel(), &e.presetBarLookAndFeel);
    EXPECT_FALSE (e.tooltipWindow->isOpaque());
    EXPECT_FALSE (e.tooltipWindow->isVisible());

    bool clicksSelf = true, clicksChildren = true;
    e.tooltipWindow->getInterceptsMouseClicks (clicksSelf, clicksChildren);
    EXPECT_FALSE (clicksSelf);
}

// The framework shows tips only while the plug-in's window is the active one.
TEST_F (TooltipsWithFocus, APointerRestingOnAControlShowsItsDescriptionInTheBarsLookOverTheEditor)
{
    struct Case
    {
        const WindowSize& size;
        const char* what;
        std::function<juce::Component&(Tarnhowl2Editor&)> component;
    };

    const Case cases[] = {
        { kMedium, "Drive", kDescribed[0].component },
        { kMedium, "Save", kDescribed[11].component },
        { kMedium, "Name plate", kDescribed[10].component },
        { kSmall, "Diode", kDescribed[3].component }, // three lines in the small window
        { kSmall, "Gear", kDescribed[7].component },
        { kLarge, "Footswitch", kDescribed[6].component },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.size.name) + " " + c.what);
        auto& player = open();
        ASSERT_TRUE (player.takeKeyboardFocus());
        auto& e = player.editor();
        e.setSize (c.size.width, c.size.height);
        auto& tooltip = *e.tooltipWindow;
        tooltip.setMillisecondsBeforeTipAppears (100);

        // The framework shows no tip where the pointer was last pressed: the
        // last press is on the bar's own background.
        player.clickAt ({ e.getWidth() / 2, 1 });

        auto& control = c.component (e);
        const auto pointer = testing_helpers::mouse::centreOf (e, control);
        pointAt (player, pointer);
        ASSERT_TRUE (testing_helpers::runUntil ([&] { return tooltip.isVisible(); })) << "the tip shows";

        // Where the look puts it for the pointer, inside the editor.
        const auto tip = tooltipOf (control);
        EXPECT_EQ (tooltip.getBounds(), e.presetBarLookAndFeel.getTooltipBounds (tip, pointer, e.getLocalBounds()));
        EXPECT_TRUE (e.getLocalBounds().contains (tooltip.getBounds()));

        // The editor with the tip is the editor without it and the look's
        // tip drawn over it, corners and all.
        const auto withTip = testing_helpers::snapshot::render (e);
        tooltip.setVisible (false);
        auto expected = testing_helpers::snapshot::render (e);
        tooltip.setVisible (true);
        {
            juce::Graphics g (expected);
            g.setOrigin (tooltip.getPosition());
            g.reduceClipRegion (0, 0, tooltip.getWidth(), tooltip.getHeight());
            e.presetBarLookAndFeel.drawTooltip (g, tip, tooltip.getWidth(), tooltip.getHeight());
        }

        const auto difference = testing_helpers::snapshot::compare (withTip, expected, 0);
        EXPECT_TRUE (difference.sameSize);
        EXPECT_EQ (difference.differingPixels, 0);

        // A pointer moving on under the tip (in the bar, where the tip lies
        // over the button) still moves over the control, and the tip stays.
        const auto controlArea = e.getLocalArea (control.getParentComponent(), control.getBounds());

        if (const auto under = tooltip.getBounds().getIntersection (controlArea); ! under.isEmpty())
        {
            pointAt (player, under.getCentre());
            EXPECT_EQ (juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse(), &control);
            EXPECT_TRUE (tooltip.isVisible());
        }

        // Off the controls, onto the bar's own background, the tip goes.
        pointAt (player, { e.getWidth() / 2, 1 });
        EXPECT_TRUE (testing_helpers::runUntil ([&] { return ! tooltip.isVisible(); })) << "the tip goes";

        players.clear();
    }
}
