#pragma once

#include "EditorHarness.h"
#include "FindButton.h"
#include "Mouse.h"
#include "PresetsOnDisk.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace testing_helpers
{
    // A player at an open editor in a window of its own: every press, wheel
    // turn and key goes through the window's peer, so that the framework's
    // hit-testing and focus decide who gets it. The pointer starts outside
    // the window (a pointer that has not moved brings no move event into a
    // new window).
    class EditorPlayer
    {
    public:
        EditorPlayer();

        Tarnhowl2Processor& processor() { return harness.processor; }
        Tarnhowl2Editor& editor() const { return harness.editor(); }
        PresetManager& presets() { return harness.processor.presetManager; }
        EditorHarness& editorHarness() { return harness; }

        // A press and release at the centre of any component inside the
        // editor, or at a position in the editor's coordinates.
        void click (juce::Component& component, mouse::Button button = mouse::Button::left);
        void clickAt (juce::Point<int> position, mouse::Button button = mouse::Button::left);
        void moveTo (juce::Point<int> position);
        void wheelAt (juce::Point<int> position, float deltaY);

        // Clicks "<" until the preset of that index is current (fails the
        // test when it never is), then lets the change be delivered.
        void stepBackTo (int presetIndex);

        // The message dialog or name prompt on show, or null.
        PluginDialog* shownDialog() const;
        NamePromptDialog* shownPrompt() const;

        // Clicks the button of that text on the shown dialog or prompt;
        // fails the test when none is shown or it has no such button.
        void answerDialog (const juce::String& buttonText);
        void answerPrompt (const juce::String& buttonText);
        juce::TextEditor* promptField() const;

        // Waits for the window to hold the display's keyboard focus (suites
        // ...WithFocus only), then types into whatever has the focus in it.
        bool takeKeyboardFocus();
        void key (const juce::KeyPress& press);
        void type (const juce::String& text);

        // Runs the message loop until the posted parameter updates and every
        // other message posted so far have been delivered.
        void settle();

        // Makes the current preset modified as a player does: a click on the
        // diode selector (its next position), delivered.
        void modifySound();

        float raw (const char* id) const;

        // The instance's user presets, by name, and the labels of the
        // browser's preset column.
        juce::StringArray userPresetNames();
        juce::StringArray browserRows() const;

        // Each preset parameter's raw value now, by ID.
        std::map<juce::String, float> presetValues() const;

        // Whether the parameters hold these raw values (to float rounding).
        ::testing::AssertionResult holds (const std::map<juce::String, float>& values) const;

    private:
        void raiseWindow();

        EditorHarness harness { EditorHarness::Window::desktop };
    };

    // Tests that open an editor on a presets file of their own: each starts
    // and ends without a presets folder.
    class EditorPlayerTest : public ::testing::Test
    {
    protected:
        void SetUp() override { removeUserPresets(); }
        void TearDown() override
        {
            players.clear();
            removeUserPresets();
        }

        // A new plug-in instance, with its editor open, reading the file as
        // it is now (written first when user presets are given).
        EditorPlayer& open();
        EditorPlayer& open (const std::vector<PresetOnDisk>& userPresets);

        std::vector<std::unique_ptr<EditorPlayer>> players;
    };

    // A user preset with its six values.
    PresetOnDisk userPreset (const juce::String& name, float drive, float diodeMode = 1.0f, float oversampling = 2.0f);

    // Two user presets, "Lead" (index 9, the first after the factory ones)
    // and "Rhythm", that differ in every value the tests set.
    std::vector<PresetOnDisk> leadAndRhythm();
}
