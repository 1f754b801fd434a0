#pragma once

#include "EditorLayout.h"
#include "GearMenu.h"
#include "ParameterBinding.h"
#include "PresetBarLookAndFeel.h"
#include "controls/SpriteFootswitch.h"
#include "controls/SpriteKnob.h"
#include "controls/SpriteLED.h"
#include "controls/SpriteSelector.h"
#include "controls/SpriteSheet.h"
#include "controls/SpriteToggle.h"
#include "engine/PluginProcessor.h"
#include "overlays/AboutPanel.h"
#include "overlays/DialogHost.h"
#include "overlays/HelpPanel.h"
#include "overlays/NamePromptDialog.h"
#include "overlays/OverlayFocusTrap.h"
#include "overlays/PluginDialog.h"
#include "presets/ClickablePresetLabel.h"
#include "presets/PresetBrowserPanel.h"
#include "presets/PresetCommands.h"
#include "presets/PresetDisplay.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <memory>

// The plug-in's window: the sprite-drawn pedal under a preset bar. It owns
// every picture, control and button, builds them in a fixed order, binds them
// to the processor's parameters and takes them down in the reverse order.
// What the children do is left to the helpers beside them: the parameter
// binding, the preset display and commands, the dialog host and the gear
// menu. The children are public so that the tests can look at them and play
// them.
class Tarnhowl2Editor : public juce::AudioProcessorEditor,
                        private juce::AudioProcessorValueTreeState::Listener,
                        private juce::ChangeListener,
                        private PresetCommands::Questions
{
public:
    explicit Tarnhowl2Editor (Tarnhowl2Processor& p);
    ~Tarnhowl2Editor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    // Shows the current preset's name and whether it is modified, as the
    // instance knows them, and enables "Delete" exactly while a user preset
    // is current.
    void updatePresetDisplay();

    // Opens the gear menu against the gear button (window size, help,
    // about) and returns at once; the pick is carried out when it comes.
    void showGearMenu();

    // Runs the action at once, or, while the current preset has unsaved
    // changes, only once the player has answered "Continue".
    void confirmDiscardUnsavedChanges (std::function<void()> action);

    // Ask inside the window and return at once; the answer comes later
    // through onResult. Each replaces the open dialog of its kind, whose
    // question then goes unanswered.
    void showPluginDialog (const juce::String& title, const juce::String& message, const juce::String& confirmText,
                           const juce::String& cancelText, std::function<void (bool)> onResult) override;
    void showNamePrompt (const juce::String& title, const juce::String& message, const juce::String& initialText,
                         std::function<void (const juce::String&)> onResult) override;

    // Fills the browser from the preset list, marks the current preset and
    // shows it over the whole window; while it is shown, this refreshes it.
    void openBrowser();

    Tarnhowl2Processor& processorRef;

    SpriteSheet baseplateSheet;
    SpriteSheet knobDriveSheet;
    SpriteSheet knobToneSheet;
    SpriteSheet knobLevelSheet;
    SpriteSheet selectorDiodeModeSheet;
    SpriteSheet selectorOversamplingSheet;
    SpriteSheet toggleBypassModeSheet;
    SpriteSheet footswitchSheet;
    SpriteSheet ledSheet;

    SpriteKnob driveKnob, toneKnob, levelKnob;
    SpriteSelector diodeModeSelector, oversamplingSelector;
    SpriteToggle bypassModeToggle;
    SpriteFootswitch footswitch;
    SpriteLED led;

    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> driveAttachment, toneAttachment,
        levelAttachment;

    PresetBarLookAndFeel presetBarLookAndFeel;
    juce::TextButton gearButton { juce::CharPointer_UTF8 ("\xe2\x9a\x99") };
    juce::TextButton prevPresetButton { "<" };
    juce::TextButton nextPresetButton { ">" };
    juce::TextButton savePresetButton { "Save" };
    juce::TextButton deletePresetButton { "Delete" };
    ClickablePresetLabel presetLabel;
    PresetBrowserPanel presetBrowser;
    std::unique_ptr<HelpPanel> helpPanel;
    std::unique_ptr<AboutPanel> aboutPanel;

    // Never empty: each message dialog shown replaces it. The name prompt
    // exists once one has been shown.
    std::unique_ptr<PluginDialog> pluginDialog;
    std::unique_ptr<NamePromptDialog> namePromptDialog;

    // Mirrors of the instance: the sound differs from the current preset's
    // stored values (the preset manager's isPresetDirty, taken on the message
    // thread at each refresh); the editor is loading a preset itself.
    std::atomic<bool> presetDirty { false };
    std::atomic<bool> suppressDirtyTracking { false };

    int windowSizeIndex = EditorLayout::kDefaultWindowSize;

    // Shows the controls' descriptions when the pointer rests on them. A
    // child of the editor, so that it shows inside a plug-in's window too.
    std::unique_ptr<juce::TooltipWindow> tooltipWindow;

private:
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    void loadPictures();
    void wireSelectorsAndToggles();
    void wirePresetBar();
    void giveTooltips();
    void resizedBody (int width, int height);

    // The helpers, each working on the members above that it serves.
    PresetDisplay presetDisplay { processorRef.presetManager, presetLabel, deletePresetButton, presetBrowser,
                                  presetDirty };
    ParameterBinding parameterBinding { processorRef.apvts,
                                        processorRef.presetManager,
                                        { diodeModeSelector, oversamplingSelector, bypassModeToggle, footswitch, led },
                                        presetDisplay,
                                        suppressDirtyTracking };
    PresetCommands presetCommands { processorRef.presetManager, processorRef, presetDisplay, *this,
                                    suppressDirtyTracking };
    DialogHost dialogHost { *this, pluginDialog, namePromptDialog, presetBarLookAndFeel, overlayFocusTrap };
    GearMenu gearMenu { *this, gearButton, presetBarLookAndFeel, windowSizeIndex };

    // Each overlay covers the whole window, so the bar and the pedal cannot
    // be used until it closes: this keeps the keys from them as the cover
    // keeps the mouse. Declared last: it lets go of the overlays first.
    OverlayFocusTrap overlayFocusTrap { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Tarnhowl2Editor)
};
