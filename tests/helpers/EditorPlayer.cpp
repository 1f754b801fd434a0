/*
 * Drives an editor as a player does, sending mouse and key input to its desktop window's peer, and
 * reads back what the processor and its preset manager hold. Each pointer action first raises the
 * window so that the framework's hit-testing picks it. settle then runs the message loop until the
 * posted updates have landed. EditorPlayerTest owns one player per opened instance, and writes the
 * presets file before opening when user presets are given.
 */
#include "EditorPlayer.h"

#include "MessageLoop.h"
#include "engine/ParameterIDs.h"

namespace testing_helpers
{
    namespace
    {
        // The six parameters that make up a preset; presetValues reads exactly these, and
        // userPreset sets the same six.
        const char* const kPresetParameterIDs[] = { ParamIDs::drive,     ParamIDs::tone,         ParamIDs::level,
                                                    ParamIDs::diodeMode, ParamIDs::oversampling, ParamIDs::bypassMode };
    }

    EditorPlayer::EditorPlayer()
    {
        // Puts the pointer outside the window at (-30, -30), so the first move into the window is
        // a real entry.
        mouse::move (editor(), { -30, -30 });
    }

    void EditorPlayer::click (juce::Component& component, mouse::Button button)
    {
        clickAt (mouse::centreOf (editor(), component), button);
    }

    void EditorPlayer::clickAt (juce::Point<int> position, mouse::Button button)
    {
        raiseWindow();
        mouse::click (editor(), position, button);
    }

    void EditorPlayer::moveTo (juce::Point<int> position)
    {
        raiseWindow();
        mouse::move (editor(), position);
    }

    void EditorPlayer::wheelAt (juce::Point<int> position, float deltaY)
    {
        raiseWindow();
        mouse::wheel (editor(), position, deltaY);
    }

    void EditorPlayer::stepBackTo (int presetIndex)
    {
        // At most 40 clicks on "<"; going from index 10 back to 9 takes one. The cap ends the loop
        // when the index is never reached, and the assertion then fails the test.
        for (int i = 0; i < 40 && presets().currentPreset != presetIndex; ++i)
            click (editor().prevPresetButton);

        ASSERT_EQ (presets().currentPreset, presetIndex);
        settle();
    }

    void EditorPlayer::raiseWindow()
    {
        // The framework gives a mouse event to the window that is on top at
        // its position, as the display would; a player's window is on top
        // where the player points.
        editor().toFront (false);
    }

    PluginDialog* EditorPlayer::shownDialog() const
    {
        auto* dialog = editor().pluginDialog.get();
        // A dialog that exists but is hidden counts as none.
        return dialog != nullptr && dialog->isShowing() ? dialog : nullptr;
    }

    NamePromptDialog* EditorPlayer::shownPrompt() const
    {
        auto* prompt = editor().namePromptDialog.get();
        return prompt != nullptr && prompt->isShowing() ? prompt : nullptr;
    }

    void EditorPlayer::answerDialog (const juce::String& buttonText)
    {
        auto* dialog = shownDialog();
        ASSERT_NE (dialog, nullptr) << "no dialog to answer with " << buttonText;
        auto* button = findButton (*dialog, buttonText);
        ASSERT_NE (button, nullptr) << "the dialog has no " << buttonText;
        click (*button);
    }

    void EditorPlayer::answerPrompt (const juce::String& buttonText)
    {
        auto* prompt = shownPrompt();
        ASSERT_NE (prompt, nullptr) << "no prompt to answer with " << buttonText;
        auto* button = findButton (*prompt, buttonText);
        ASSERT_NE (button, nullptr) << "the prompt has no " << buttonText;
        click (*button);
    }

    juce::TextEditor* EditorPlayer::promptField() const
    {
        // Looks into the prompt even while it is hidden, and returns its first text editor child.
        if (auto* prompt = editor().namePromptDialog.get())
            for (auto* child : prompt->getChildren())
                if (auto* field = dynamic_cast<juce::TextEditor*> (child))
                    return field;

        return nullptr;
    }

    bool EditorPlayer::takeKeyboardFocus()
    {
        return harness.window().waitForFocus();
    }

    void EditorPlayer::key (const juce::KeyPress& press)
    {
        // The key goes to the peer, which hands it to whatever component holds the focus in that
        // window.
        harness.window().peer().handleKeyPress (press);
    }

    void EditorPlayer::type (const juce::String& text)
    {
        // Each character becomes a key press with no key code and no modifiers, carrying only its
        // text character.
        for (auto character : text)
            key (juce::KeyPress (0, {}, character));
    }

    void EditorPlayer::settle()
    {
        EXPECT_TRUE (deliverPostedMessages());
    }

    void EditorPlayer::modifySound()
    {
        click (editor().diodeModeSelector);
        settle();
    }

    float EditorPlayer::raw (const char* id) const
    {
        // The parameter's raw, unnormalised value, read from the atomic the processor keeps.
        return harness.processor.apvts.getRawParameterValue (id)->load();
    }

    juce::StringArray EditorPlayer::userPresetNames()
    {
        juce::StringArray names;

        for (const auto& preset : presets().presets)
            if (! preset.isFactory)
                names.add (preset.name);

        return names;
    }

    juce::StringArray EditorPlayer::browserRows() const
    {
        juce::StringArray labels;

        for (const auto& item : editor().presetBrowser.rightItems)
            labels.add (item.label);

        return labels;
    }

    std::map<juce::String, float> EditorPlayer::presetValues() const
    {
        std::map<juce::String, float> values;

        for (const auto* id : kPresetParameterIDs)
            values[id] = raw (id);

        return values;
    }

    ::testing::AssertionResult EditorPlayer::holds (const std::map<juce::String, float>& values) const
    {
        for (const auto& [id, value] : values)
        {
            const auto actual = raw (id.toRawUTF8());

            // A value within 1e-6 counts as equal; the first mismatch reports its ID, the actual
            // value and the expected value.
            if (std::abs (actual - value) > 1.0e-6f)
                return ::testing::AssertionFailure() << id << " is " << actual << ", not " << value;
        }

        return ::testing::AssertionSuccess();
    }

    EditorPlayer& EditorPlayerTest::open()
    {
        // The fixture owns the players and clears them in TearDown, before the presets folder is
        // removed.
        players.push_back (std::make_unique<EditorPlayer>());
        return *players.back();
    }

    EditorPlayer& EditorPlayerTest::open (const std::vector<PresetOnDisk>& userPresets)
    {
        // The file is written before the player, and so the processor, is made, so the new
        // instance reads it.
        writeUserPresetsFile (userPresets);
        return open();
    }

    std::vector<PresetOnDisk> leadAndRhythm()
    {
        return { userPreset ("Lead", 0.25f, 1.0f, 2.0f), userPreset ("Rhythm", 0.5f, 2.0f, 1.0f) };
    }

    PresetOnDisk userPreset (const juce::String& name, float drive, float diodeMode, float oversampling)
    {
        // Tone, level and bypass mode are fixed; only drive, diode mode and oversampling vary
        // between presets.
        return { name,
                 { { ParamIDs::drive, drive },
                   { ParamIDs::tone, 0.25f },
                   { ParamIDs::level, 0.75f },
                   { ParamIDs::diodeMode, diodeMode },
                   { ParamIDs::oversampling, oversampling },
                   { ParamIDs::bypassMode, 1.0f } } };
    }
}
