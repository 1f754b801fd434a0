#pragma once

#include "PresetDisplay.h"
#include "engine/PresetManager.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>

// What the preset bar's "<", ">", "Save" and "Delete" and a pick in the
// browser do to the preset manager, with the questions they ask first: the
// unsaved-changes guard in front of every load, the overwrite, copy and
// delete questions, and the notices about the presets file. A question names
// a preset; its answer acts on that preset only while it is still the
// current one. Message thread only.
class PresetCommands
{
public:
    // How the commands ask, inside the window: each returns at once, and the
    // answer comes later through onResult (never, when the dialog is replaced
    // or dismissed). An empty cancelText gives a dialog with one button; the
    // name prompt answers with the trimmed name, or an empty one when
    // cancelled.
    class Questions
    {
    public:
        virtual ~Questions() = default;

        virtual void showPluginDialog (const juce::String& title, const juce::String& message,
                                       const juce::String& confirmText, const juce::String& cancelText,
                                       std::function<void (bool)> onResult) = 0;
        virtual void showNamePrompt (const juce::String& title, const juce::String& message,
                                     const juce::String& initialText,
                                     std::function<void (const juce::String&)> onResult) = 0;
    };

    // The processor is told when a pick here moves the host's program;
    // suppressDirtyTracking is held while the commands load a preset.
    PresetCommands (PresetManager& presets, juce::AudioProcessor& processor, PresetDisplay& display,
                    Questions& questions, std::atomic<bool>& suppressDirtyTracking);

    // "<" (-1) and ">" (1), across factory and user presets, wrapping.
    void step (int step);
    void save();
    void deleteCurrent();

    // The preset at that index of the list, picked in the browser.
    void pick (int presetIndex);

    // Runs the action at once, or, while the current preset has unsaved
    // changes, only once the player has answered "Continue".
    void confirmDiscardUnsavedChanges (std::function<void()> action);

    // Tells what the preset manager has to tell about the presets file, if
    // anything: the file could not be read, or a write failed.
    void showPresetsFileNotice();

private:
    void saveUnder (const juce::String& name);
    void refresh();
    void loadAsThePlayer (int presetIndex);

    PresetManager& presets;
    juce::AudioProcessor& processor;
    PresetDisplay& display;
    Questions& questions;
    std::atomic<bool>& suppressDirtyTracking;

    JUCE_DECLARE_NON_COPYABLE (PresetCommands)
};
