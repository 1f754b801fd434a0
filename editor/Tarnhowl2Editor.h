#pragma once

#include "PresetBarLookAndFeel.h"
#include "controls/SpriteFootswitch.h"
#include "controls/SpriteKnob.h"
#include "controls/SpriteLED.h"
#include "controls/SpriteSelector.h"
#include "controls/SpriteSheet.h"
#include "controls/SpriteToggle.h"
#include "engine/PluginProcessor.h"
#include "overlays/AboutPanel.h"
#include "overlays/HelpPanel.h"
#include "overlays/NamePromptDialog.h"
#include "overlays/PluginDialog.h"
#include "presets/ClickablePresetLabel.h"
#include "presets/PresetBrowserPanel.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>

// The plug-in's window: the sprite-drawn pedal under a preset bar. It owns
// every picture, control and button, builds them in a fixed order, binds them
// to the processor's parameters and takes them down in the reverse order.
// The children are public so that the tests can look at them and play them.
class Tarnhowl2Editor : public juce::AudioProcessorEditor, private juce::AudioProcessorValueTreeState::Listener
{
public:
    explicit Tarnhowl2Editor (Tarnhowl2Processor& p);
    ~Tarnhowl2Editor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    // Shows the current preset's name and whether it is modified, and enables
    // "Delete" exactly while a user preset is current.
    void updatePresetDisplay();

    // Opens the gear menu against the gear button (window size, help,
    // about) and returns at once; the pick is carried out when it comes.
    void showGearMenu();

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

    // The current preset has been modified since the editor last loaded or
    // saved one; the editor is loading a preset itself.
    std::atomic<bool> presetDirty { false };
    std::atomic<bool> suppressDirtyTracking { false };

    int windowSizeIndex = 1;

private:
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    void loadPictures();
    void wireSelectorsAndToggles();
    void wirePresetBar();
    void showBypassOnLed();
    void applyParameterChange (const juce::String& parameterID, float newValue, bool suppressed);
    void resizedBody (int width, int height);
    void closeOpenGearMenu();

    // Made once, before the listener is registered: parameterChanged copies it
    // on whatever thread calls it, while the message thread may be taking the
    // editor down; a weak reference created there and then could race.
    const juce::Component::SafePointer<Tarnhowl2Editor> weakThis { this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Tarnhowl2Editor)
};
