// The editor as a host opens it, in the test program, whose folder holds no
// pictures: the shell, the layout at the three window sizes, the painting of
// the bar, and the parameter binding in both directions, with input sent
// through a real window and automation from another thread.

#include "EditorLayoutTable.h"
#include "engine/ParameterIDs.h"
#include "helpers/EditorHarness.h"
#include "helpers/HostNotifications.h"
#include "helpers/MessageLoop.h"
#include "helpers/Mouse.h"
#include "helpers/ProcessorDriver.h"
#include "helpers/Snapshot.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
    using testing_helpers::EditorHarness;
    using testing_helpers::setRaw;
    using testing_helpers::mouse::Button;
    using namespace editor_tests;
    namespace mouse = testing_helpers::mouse;

    float raw (Tarnhowl2Processor& processor, const char* id)
    {
        // The id has to name a parameter of the apvts, because the pointer is used without a
        // check; `load()` reads the atomic value that the audio side also uses.
        return processor.apvts.getRawParameterValue (id)->load();
    }

    std::vector<juce::Component*> childrenInStackingOrder (Tarnhowl2Editor& e)
    {
        // Children are listed back to front, in the order the editor adds them, so the overlays
        // and the tooltip window, at the end, cover the bar and the pedal when shown.
        return { &e.driveKnob,
                 &e.toneKnob,
                 &e.levelKnob,
                 &e.diodeModeSelector,
                 &e.oversamplingSelector,
                 &e.bypassModeToggle,
                 &e.footswitch,
                 &e.led,
                 &e.gearButton,
                 &e.prevPresetButton,
                 &e.nextPresetButton,
                 &e.savePresetButton,
                 &e.deletePresetButton,
                 &e.presetLabel,
                 &e.presetBrowser,
                 e.helpPanel.get(),
                 e.aboutPanel.get(),
                 e.pluginDialog.get(),
                 e.tooltipWindow.get() };
    }
}

TEST (Tarnhowl2Editor, OpensAtMediumWithEveryChildInPlaceAndNoPicturesWhereThereAreNone)
{
    EditorHarness harness;
    auto& e = harness.editor();

    // 450x780 at index 1 is the Medium size, the one every new editor starts with.
    EXPECT_EQ (e.getWidth(), 450);
    EXPECT_EQ (e.getHeight(), 780);
    EXPECT_EQ (e.windowSizeIndex, 1);
    EXPECT_FALSE (e.isResizable());
    EXPECT_EQ (harness.processor.getActiveEditor(), &e);

    std::vector<juce::Component*> children;
    // `getChildComponent` goes back to front, so this reproduces the stacking order for the
    // comparison.
    for (int i = 0; i < e.getNumChildComponents(); ++i)
        children.push_back (e.getChildComponent (i));
    EXPECT_EQ (children, childrenInStackingOrder (e));

    // The bar and the pedal are shown; the overlays wait hidden.
    for (size_t i = 0; i < children.size(); ++i)
        EXPECT_EQ (children[i]->isVisible(), i < 14) << i;

    EXPECT_EQ (e.gearButton.getButtonText(), juce::String (juce::CharPointer_UTF8 ("\xe2\x9a\x99")));
    EXPECT_EQ (e.gearButton.getComponentID(), "gear") << "the look draws its glyph larger";
    EXPECT_EQ (e.prevPresetButton.getButtonText(), "<");
    EXPECT_EQ (e.nextPresetButton.getButtonText(), ">");
    EXPECT_EQ (e.savePresetButton.getButtonText(), "Save");
    EXPECT_EQ (e.deletePresetButton.getButtonText(), "Delete");

    // The bar's buttons and the help and about panels share the editor's single preset-bar look.
    for (auto* component : std::initializer_list<juce::Component*> {
             &e.gearButton, &e.prevPresetButton, &e.nextPresetButton, &e.savePresetButton, &e.deletePresetButton,
             e.helpPanel.get(), e.aboutPanel.get() })
        EXPECT_EQ (&component->getLookAndFeel(), &e.presetBarLookAndFeel);

    // The placeholder dialog is never shown: it keeps its own size, the
    // default look, and no callback.
    EXPECT_EQ (e.pluginDialog->getBounds(), juce::Rectangle<int> (0, 0, 300, 140));
    EXPECT_NE (&e.pluginDialog->getLookAndFeel(), &e.presetBarLookAndFeel);
    EXPECT_FALSE (e.pluginDialog->onResult);
    // No name prompt exists until one is needed.
    EXPECT_EQ (e.namePromptDialog, nullptr);

    // "Mild Drive" of "Vintage", a factory preset, is current.
    EXPECT_EQ (e.presetLabel.getText(), "Mild Drive");
    EXPECT_FALSE (e.presetLabel.isDirty());
    // Delete stays disabled while a factory preset is current.
    EXPECT_FALSE (e.deletePresetButton.isEnabled());
    EXPECT_TRUE (e.presetBrowser.getWantsKeyboardFocus());

    // This program's folder has no resource bundle beside it.
    for (const auto* sheet :
         { &e.baseplateSheet, &e.knobDriveSheet, &e.knobToneSheet, &e.knobLevelSheet, &e.selectorDiodeModeSheet,
           &e.selectorOversamplingSheet, &e.toggleBypassModeSheet, &e.footswitchSheet, &e.ledSheet })
        EXPECT_TRUE (sheet->frames.empty());

    // With no frames loaded, each frame index is -1.
    EXPECT_EQ (e.driveKnob.frameIndex(), -1);
    EXPECT_EQ (e.diodeModeSelector.frameIndex(), -1);
    EXPECT_EQ (e.led.frameIndex(), -1);
    // Both flags start as true, so the test shows that the call itself wrote false: clicks pass
    // through the LED.
    bool ledTakesClicks = true, ledChildrenTakeClicks = true;
    e.led.getInterceptsMouseClicks (ledTakesClicks, ledChildrenTakeClicks);
    EXPECT_FALSE (ledTakesClicks);
    EXPECT_FALSE (ledChildrenTakeClicks);
}

TEST (Tarnhowl2Editor, LaysOutEveryChildForEachWindowSize)
{
    using R = juce::Rectangle<int>;
    // The expected bounds of every child at each window size come from the shared layout table.
    const auto& cases = kChildBounds;

    // The gear menu offers the table's sizes, in its order.
    ASSERT_EQ (EditorLayout::kWindowSizes.size(), std::size (cases));

    for (size_t row = 0; row < std::size (cases); ++row)
    {
        EXPECT_STREQ (EditorLayout::kWindowSizes[row].name, cases[row].size.name);
        EXPECT_EQ (EditorLayout::kWindowSizes[row].width, cases[row].size.width);
        EXPECT_EQ (EditorLayout::kWindowSizes[row].height, cases[row].size.height);
    }

    EditorHarness harness;
    auto& e = harness.editor();
    // The browser's bounds are taken while it is hidden and checked after every resize.
    const auto hiddenOverlay = e.presetBrowser.getBounds();

    // Large, Small, Medium: every size is reached from another.
    for (const auto& c : { cases[2], cases[0], cases[1] })
    {
        SCOPED_TRACE (c.size.name);
        e.setSize (c.size.width, c.size.height);

        expectEveryChildAt (e, c);
        EXPECT_EQ (e.presetBrowser.getBounds(), hiddenOverlay) << "a hidden overlay is not moved";
    }

    // A shown overlay covers the whole window at every size; the panels'
    // own close requests hide them.
    const std::vector<juce::Component*> overlays { &e.presetBrowser, e.helpPanel.get(), e.aboutPanel.get(),
                                                   e.pluginDialog.get() };

    // All four overlays are shown at once; each one must then cover the whole window after every
    // resize.
    for (auto* overlay : overlays)
        overlay->setVisible (true);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.size.name);
        e.setSize (c.size.width, c.size.height);

        for (auto* overlay : overlays)
            EXPECT_EQ (overlay->getBounds(), R (0, 0, c.size.width, c.size.height));
    }

    // The dialog has no close callback, so only the browser and the two panels are closed here.
    e.presetBrowser.onClose();
    e.helpPanel->onClose();
    e.aboutPanel->onClose();
    EXPECT_FALSE (e.presetBrowser.isVisible());
    EXPECT_FALSE (e.helpPanel->isVisible());
    EXPECT_FALSE (e.aboutPanel->isVisible());
}

TEST (Tarnhowl2Editor, PaintsAGradientBarWithASeparatorOnItsLastRowOverABlackBody)
{
    struct Case
    {
        WindowSize size;
        int bar;
    };

    EditorHarness harness;
    auto& e = harness.editor();

    // The bar is 36, 54 and 72 px high at Small, Medium and Large.
    for (const auto c : { Case { kSmall, 36 }, Case { kMedium, 54 }, Case { kLarge, 72 } })
    {
        SCOPED_TRACE (c.size.name);
        e.setSize (c.size.width, c.size.height);
        const auto image = testing_helpers::snapshot::render (e);
        const int middle = c.size.width / 2;

        // From 0x1a at the top edge to 0x0d at the bottom edge, the same
        // across the whole width; rows 0 and the last two are clear of buttons.
        for (const int y : { 0, 1, c.bar - 2 })
        {
            // Grey falls linearly from 26 (0x1a) at the top edge to 13 (0x0d) at the bottom edge,
            // sampled at the pixel's centre: with the 54 px bar, y 0 gives 26 - 13 * 0.5 / 54 ≈
            // 25.88, and y 52 gives about 13.36.
            const auto expected = 26.0f - 13.0f * (static_cast<float> (y) + 0.5f) / static_cast<float> (c.bar);

            for (const int x : { 0, middle, c.size.width - 1 })
            {
                const auto pixel = image.getPixelAt (x, y);
                EXPECT_NEAR (pixel.getRed(), expected, 1.0f) << x << ", " << y;
                EXPECT_EQ (pixel.getRed(), pixel.getGreen());
                EXPECT_EQ (pixel.getRed(), pixel.getBlue());
                EXPECT_EQ (pixel.getAlpha(), 255);
            }
        }

        for (const int x : { 0, middle, c.size.width - 1 })
        {
            // The bar's last row is the 0x444444 separator line.
            EXPECT_EQ (image.getPixelAt (x, c.bar - 1).getARGB(), 0xff444444u) << "separator at " << x;
            // Without a baseplate picture, the body is plain opaque black from the row under the
            // bar down to the bottom row.
            EXPECT_EQ (image.getPixelAt (x, c.bar).getARGB(), 0xff000000u) << "body without a baseplate at " << x;
            EXPECT_EQ (image.getPixelAt (x, c.size.height - 1).getARGB(), 0xff000000u);
        }
    }
}

TEST (Tarnhowl2Editor, ShowsTheParameterValuesFromTheStart)
{
    for (const bool bypassed : { false, true })
    {
        SCOPED_TRACE (bypassed ? "bypassed" : "engaged");
        EditorHarness harness;
        // The editor is closed before the values are set and then reopened, so these values are
        // the ones it has to show from the moment it is built.
        harness.closeEditor();
        auto& processor = harness.processor;
        setRaw (processor, ParamIDs::drive, 0.8f);
        setRaw (processor, ParamIDs::level, 0.25f);
        setRaw (processor, ParamIDs::diodeMode, DiodeMode::open);
        setRaw (processor, ParamIDs::oversampling, OversamplingFactor::x4);
        setRaw (processor, ParamIDs::bypassMode, BypassMode::hard);
        setRaw (processor, ParamIDs::bypass, bypassed ? 1.0f : 0.0f);

        // The notifications are watched before the reopen, so any write made while the editor is
        // built would be counted.
        testing_helpers::HostNotifications host (processor);
        harness.reopenEditor();
        auto& e = harness.editor();

        EXPECT_DOUBLE_EQ (e.driveKnob.getValue(), 0.8f);
        EXPECT_DOUBLE_EQ (e.levelKnob.getValue(), 0.25f);
        // DiodeMode::open shows as index 2 and OversamplingFactor::x4 as index 1, each out of
        // three options.
        EXPECT_EQ (e.diodeModeSelector.getIndex(), 2);
        EXPECT_EQ (e.oversamplingSelector.getIndex(), 1);
        EXPECT_EQ (e.diodeModeSelector.getNumOptions(), 3);
        EXPECT_EQ (e.oversamplingSelector.getNumOptions(), 3);
        EXPECT_TRUE (e.bypassModeToggle.getState());
        EXPECT_EQ (e.footswitch.getState(), bypassed);
        EXPECT_EQ (e.led.getState(), ! bypassed);
        // The set values no longer match the current preset, so the preset counts as changed from
        // the start.
        EXPECT_TRUE (e.presetDirty.load()) << "the sound is no longer Mild Drive's";
        EXPECT_TRUE (e.presetLabel.isDirty());
        EXPECT_FALSE (e.suppressDirtyTracking.load());

        // Showing the values wrote nothing back, also once the messages of
        // the construction are delivered.
        EXPECT_TRUE (testing_helpers::deliverPostedMessages());
        EXPECT_TRUE (e.presetLabel.isDirty());

        // Not one parameter was reported to the host, so showing the values never wrote them back.
        for (const auto* id : ParamIDs::all)
            EXPECT_EQ (host.changes (id), 0) << id;
    }
}

TEST (Tarnhowl2Editor, AClickWritesItsParameterOnceAndMarksThePresetExceptOnTheFootswitch)
{
    struct Case
    {
        const char* what;
        // Each case builds a new editor, so the control is chosen through a function of that
        // editor rather than stored.
        juce::Component& (*control) (Tarnhowl2Editor&);
        Button button;
        const char* parameter;
        float expected;
        bool marksPreset;
    };

    // Every control starts at 0: on a selector a left click gives 1 and a right click gives 2,
    // while the toggle gives 1 for either button. The footswitch writes bypass without marking the
    // preset.
    const Case cases[] {
        { "diode selector, left", [] (Tarnhowl2Editor& e) -> juce::Component& { return e.diodeModeSelector; },
          Button::left, ParamIDs::diodeMode, 1.0f, true },
        { "diode selector, right", [] (Tarnhowl2Editor& e) -> juce::Component& { return e.diodeModeSelector; },
          Button::right, ParamIDs::diodeMode, 2.0f, true },
        { "oversampling selector, left", [] (Tarnhowl2Editor& e) -> juce::Component& { return e.oversamplingSelector; },
          Button::left, ParamIDs::oversampling, 1.0f, true },
        { "oversampling selector, right",
          [] (Tarnhowl2Editor& e) -> juce::Component& { return e.oversamplingSelector; }, Button::right,
          ParamIDs::oversampling, 2.0f, true },
        { "bypass-mode toggle, left", [] (Tarnhowl2Editor& e) -> juce::Component& { return e.bypassModeToggle; },
          Button::left, ParamIDs::bypassMode, 1.0f, true },
        { "bypass-mode toggle, right", [] (Tarnhowl2Editor& e) -> juce::Component& { return e.bypassModeToggle; },
          Button::right, ParamIDs::bypassMode, 1.0f, true },
        { "footswitch", [] (Tarnhowl2Editor& e) -> juce::Component& { return e.footswitch; }, Button::left,
          ParamIDs::bypass, 1.0f, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A desktop window lets the clicks travel through a real peer to the component under the
        // point.
        EditorHarness harness (EditorHarness::Window::desktop);
        auto& e = harness.editor();
        testing_helpers::HostNotifications host (harness.processor);

        mouse::click (e, mouse::centreOf (e, c.control (e)), c.button);

        EXPECT_EQ (raw (harness.processor, c.parameter), c.expected);
        for (const auto* id : ParamIDs::all)
            EXPECT_EQ (host.changes (id), juce::String (id) == c.parameter ? 1 : 0) << id;
        // A click sends its value with no gesture begin or end around it.
        EXPECT_EQ (host.gestureBegins (c.parameter), 0);
        EXPECT_EQ (host.gestureEnds (c.parameter), 0);

        // The dirty mark comes only with the posted update, so before delivery the label is still
        // clean.
        EXPECT_FALSE (e.presetLabel.isDirty()) << "marked only by the posted update";
        EXPECT_TRUE (testing_helpers::deliverPostedMessages());
        EXPECT_EQ (e.presetDirty.load(), c.marksPreset);
        EXPECT_EQ (e.presetLabel.isDirty(), c.marksPreset);
        EXPECT_EQ (host.changes (c.parameter), 1) << "the posted update wrote nothing back";
    }
}

TEST (Tarnhowl2Editor, TheLedFollowsBypassWhoeverChangesIt)
{
    EditorHarness harness (EditorHarness::Window::desktop);
    auto& e = harness.editor();
    const auto footswitch = mouse::centreOf (e, e.footswitch);

    // With bypass off, the LED is lit.
    EXPECT_TRUE (e.led.getState());

    mouse::click (e, footswitch);
    EXPECT_TRUE (testing_helpers::deliverPostedMessages());
    EXPECT_TRUE (e.footswitch.getState());
    EXPECT_FALSE (e.led.getState());

    setRaw (harness.processor, ParamIDs::bypass, 0.0f);
    // A value set directly on the message thread still reaches the controls only once the posted
    // update is delivered.
    EXPECT_TRUE (e.footswitch.getState()) << "moved only by the posted update";
    EXPECT_FALSE (e.led.getState());
    EXPECT_TRUE (testing_helpers::deliverPostedMessages());
    EXPECT_FALSE (e.footswitch.getState());
    EXPECT_TRUE (e.led.getState());

    // A click on the LED reaches the pedal beneath it, not the LED.
    mouse::click (e, mouse::centreOf (e, e.led));
    // Bypass stays 0, and the earlier footswitch clicks never marked the preset.
    EXPECT_EQ (raw (harness.processor, ParamIDs::bypass), 0.0f);
    EXPECT_FALSE (e.presetDirty.load());
}

// A host's bypass button is the footswitch's parameter, so both the
// footswitch and the LED follow it.
TEST (Tarnhowl2Editor, TheHostsBypassMovesTheFootswitchAndTheLed)
{
    EditorHarness harness;
    auto& e = harness.editor();
    // The processor offers a bypass parameter to the host, and the test needs one.
    auto* hostBypass = harness.processor.getBypassParameter();
    ASSERT_NE (hostBypass, nullptr);

    // The host's parameter takes a normalized value, where 1 means bypassed; the footswitch and
    // the LED follow it after delivery.
    hostBypass->setValueNotifyingHost (1.0f);
    EXPECT_TRUE (testing_helpers::deliverPostedMessages());
    EXPECT_TRUE (e.footswitch.getState());
    EXPECT_FALSE (e.led.getState());
    EXPECT_FALSE (e.presetDirty.load()) << "bypassing is playing the pedal, not changing the preset";

    hostBypass->setValueNotifyingHost (0.0f);
    EXPECT_TRUE (testing_helpers::deliverPostedMessages());
    EXPECT_FALSE (e.footswitch.getState());
    EXPECT_TRUE (e.led.getState());
}

TEST (Tarnhowl2Editor, KnobsAreDraggedAndResetByDoubleClickThroughTheirAttachments)
{
    EditorHarness harness (EditorHarness::Window::desktop);
    auto& e = harness.editor();
    testing_helpers::HostNotifications host (harness.processor);
    const auto centre = mouse::centreOf (e, e.driveKnob);
    const float start = raw (harness.processor, ParamIDs::drive);

    // 250 pixels up cover the whole range.
    mouse::drag (e, centre, centre.translated (0, -100));

    EXPECT_NEAR (raw (harness.processor, ParamIDs::drive), start + 0.4f, 0.002f);
    EXPECT_NEAR (e.driveKnob.getValue(), start + 0.4f, 0.002f);
    // A drag is wrapped in exactly one gesture begin and one end, with one or more value changes
    // between them.
    EXPECT_EQ (host.gestureBegins (ParamIDs::drive), 1);
    EXPECT_EQ (host.gestureEnds (ParamIDs::drive), 1);
    EXPECT_GE (host.changes (ParamIDs::drive), 1);
    EXPECT_EQ (host.changes (ParamIDs::tone), 0);

    EXPECT_TRUE (testing_helpers::deliverPostedMessages());
    EXPECT_TRUE (e.presetDirty.load());

    mouse::doubleClick (e, centre);
    // A double-click goes back to the parameter's default of 0.5, both in the parameter and in the
    // knob.
    EXPECT_EQ (raw (harness.processor, ParamIDs::drive), 0.5f) << "the parameter's default";
    EXPECT_DOUBLE_EQ (e.driveKnob.getValue(), 0.5);
}

TEST (Tarnhowl2Editor, HostAutomationFromAnotherThreadMovesTheControlsOnlyThroughPostedUpdates)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<const char*, float>> changes;
        int diodeMode, oversampling;
        bool hard, bypassed, marksPreset;
    };

    // In the first case every value marks the preset; in the second only bypass changes, so the
    // footswitch moves but the preset stays clean.
    const Case cases[] {
        { "choices and a knob",
          { { ParamIDs::oversampling, 2.0f },
            { ParamIDs::diodeMode, 1.0f },
            { ParamIDs::bypassMode, 1.0f },
            { ParamIDs::drive, 0.9f } },
          1,
          2,
          true,
          false,
          true },
        { "bypass alone is no change of the preset", { { ParamIDs::bypass, 1.0f } }, 0, 0, false, true, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EditorHarness harness;
        auto& e = harness.editor();

        std::thread host (
            [&]
            {
                for (const auto& [id, value] : c.changes)
                    setRaw (harness.processor, id, value);
            });
        // The join finishes every write before the checks, so the only thing left to move the
        // controls is the posted updates.
        host.join();

        // Nothing moved on the host's thread.
        EXPECT_EQ (e.diodeModeSelector.getIndex(), 0);
        EXPECT_EQ (e.oversamplingSelector.getIndex(), 0);
        EXPECT_FALSE (e.bypassModeToggle.getState());
        EXPECT_FALSE (e.footswitch.getState());
        EXPECT_TRUE (e.led.getState());
        EXPECT_FALSE (e.presetDirty.load());

        EXPECT_TRUE (testing_helpers::deliverPostedMessages());

        EXPECT_EQ (e.diodeModeSelector.getIndex(), c.diodeMode);
        EXPECT_EQ (e.oversamplingSelector.getIndex(), c.oversampling);
        EXPECT_EQ (e.bypassModeToggle.getState(), c.hard);
        EXPECT_EQ (e.footswitch.getState(), c.bypassed);
        EXPECT_EQ (e.led.getState(), ! c.bypassed);
        EXPECT_EQ (e.presetDirty.load(), c.marksPreset);
        // The drive knob shows whatever drive now holds, whether or not this case changed it.
        EXPECT_DOUBLE_EQ (e.driveKnob.getValue(), raw (harness.processor, ParamIDs::drive));
    }
}

TEST (Tarnhowl2Editor, ChangesMadeWhileTheEditorLoadsAPresetDoNotMarkIt)
{
    EditorHarness harness;
    auto& e = harness.editor();

    // The flag is set only around the writes and is already false again by delivery, yet the
    // preset stays clean, so the writes made while it was set are the ones it affects.
    e.suppressDirtyTracking = true;
    setRaw (harness.processor, ParamIDs::drive, 0.7f);
    setRaw (harness.processor, ParamIDs::diodeMode, 2.0f);
    e.suppressDirtyTracking = false;

    EXPECT_TRUE (testing_helpers::deliverPostedMessages());
    EXPECT_FALSE (e.presetDirty.load());
    EXPECT_EQ (e.diodeModeSelector.getIndex(), 2) << "the control still follows";

    // A change made after the flag is cleared marks the preset again.
    setRaw (harness.processor, ParamIDs::tone, 0.1f);
    EXPECT_TRUE (testing_helpers::deliverPostedMessages());
    EXPECT_TRUE (e.presetDirty.load());
}

// Run under ThreadSanitizer too: a host thread automating while the message
// thread closes the editor, and updates still queued when it has gone.
TEST (Tarnhowl2Editor, AnEditorClosedWithUpdatesStillQueuedTouchesNothing)
{
    EditorHarness harness;

    const auto automate = [&harness] (int steps)
    {
        for (int i = 0; i < steps; ++i)
        {
            // Drive cycles from 0 to 0.99, the diode mode through 0, 1 and 2, and bypass
            // alternates; at step 299, 299 % 3 is 2.
            setRaw (harness.processor, ParamIDs::drive, static_cast<float> (i % 100) / 100.0f);
            setRaw (harness.processor, ParamIDs::diodeMode, static_cast<float> (i % 3));
            setRaw (harness.processor, ParamIDs::bypass, static_cast<float> (i % 2));
        }
    };

    // Updates queued by a finished automation pass (the last of them for
    // "Open"), then the view closes, and the voice changes while it is closed.
    std::thread (automate, 300).join();
    harness.closeEditor();
    setRaw (harness.processor, ParamIDs::diodeMode, DiodeMode::vintage);

    // A new editor, likely where the old one was: the old updates must not
    // reach it (they would move its selector to a value of the past).
    harness.reopenEditor();
    EXPECT_TRUE (testing_helpers::deliverPostedMessages());
    // After the reopen, the dirty flag must agree with the preset manager, and the selector must
    // show the value set while the editor was closed.
    EXPECT_EQ (harness.editor().presetDirty.load(), harness.processor.presetManager.isPresetDirty());
    EXPECT_EQ (harness.editor().diodeModeSelector.getIndex(),
               static_cast<int> (raw (harness.processor, ParamIDs::diodeMode)));

    // The view closing while a host thread automates, well under way.
    std::atomic<bool> stop { false };
    std::atomic<int> passes { 0 };
    std::thread host (
        [&]
        {
            while (! stop)
            {
                automate (1);
                ++passes;
            }
        });

    // Waiting for 100 passes makes sure the close happens while the automation is well under way.
    while (passes < 100)
        std::this_thread::yield();

    // The editor closes before `stop` is set, so the close overlaps with writes still coming from
    // the host thread.
    harness.closeEditor();
    stop = true;
    host.join();

    harness.reopenEditor();
    EXPECT_TRUE (testing_helpers::deliverPostedMessages());
    EXPECT_EQ (harness.editor().presetDirty.load(), harness.processor.presetManager.isPresetDirty());
    EXPECT_EQ (harness.editor().diodeModeSelector.getIndex(),
               static_cast<int> (raw (harness.processor, ParamIDs::diodeMode)));
}

TEST (Tarnhowl2Editor, AReopenedEditorIsBuiltAgainAtMedium)
{
    EditorHarness harness;
    harness.editor().setSize (kLarge.width, kLarge.height);
    // The size index is set along with the size, so both have to be reset by the rebuild.
    harness.editor().windowSizeIndex = 2;

    harness.closeEditor();
    EXPECT_EQ (harness.processor.getActiveEditor(), nullptr);
    harness.reopenEditor();

    EXPECT_EQ (harness.processor.getActiveEditor(), &harness.editor());
    // The new editor is built at Medium, 450x780 with index 1, whatever size the old one had.
    EXPECT_EQ (harness.editor().getBounds().getWidth(), kMedium.width);
    EXPECT_EQ (harness.editor().getHeight(), kMedium.height);
    EXPECT_EQ (harness.editor().windowSizeIndex, 1);
}
