#pragma once

#include "controls/SpriteFootswitch.h"
#include "controls/SpriteLED.h"
#include "controls/SpriteSelector.h"
#include "controls/SpriteToggle.h"
#include "engine/ParameterIDs.h"
#include "engine/PresetManager.h"
#include "presets/PresetDisplay.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

// Keeps the two selectors, the bypass-mode toggle, the footswitch and the LED
// in step with their parameters both ways (the knobs have the framework's
// attachments), and has the preset display follow every change that is not
// a preset's own. A change may come on any thread; the controls move on the
// message thread.
class ParameterBinding
{
public:
    struct Controls
    {
        SpriteSelector& diodeModeSelector;
        SpriteSelector& oversamplingSelector;
        SpriteToggle& bypassModeToggle;
        SpriteFootswitch& footswitch;
        SpriteLED& led;
    };

    // suppressDirtyTracking is held while the window itself loads a preset.
    ParameterBinding (juce::AudioProcessorValueTreeState& state, const PresetManager& presets, Controls controls,
                      PresetDisplay& display, const std::atomic<bool>& suppressDirtyTracking);

    // The parameters whose changes the window listens to, in the order in
    // which it starts listening and stops.
    static constexpr std::array<const char*, 7> kListenedParameterIDs { ParamIDs::bypass,    ParamIDs::bypassMode,
                                                                        ParamIDs::diodeMode, ParamIDs::oversampling,
                                                                        ParamIDs::drive,     ParamIDs::tone,
                                                                        ParamIDs::level };

    // The clicks' actions and the controls' first states.
    void wireSelectorsAndToggles();

    // The LED is lit while the pedal is engaged.
    void showBypassOnLed();

    // Any thread: only posts the change to the message thread.
    void parameterChanged (const juce::String& parameterID, float newValue);

private:
    void applyParameterChange (const juce::String& parameterID, float newValue, bool suppressed);

    juce::AudioProcessorValueTreeState& state;
    const PresetManager& presets;
    Controls controls;
    PresetDisplay& display;
    const std::atomic<bool>& suppressDirtyTracking;

    JUCE_DECLARE_WEAK_REFERENCEABLE (ParameterBinding)

    // Made once, before anything can call parameterChanged, which copies it
    // on whatever thread calls it while the message thread may be taking the
    // window down; a weak reference created there and then could race.
    const juce::WeakReference<ParameterBinding> weakThis { this };

    JUCE_DECLARE_NON_COPYABLE (ParameterBinding)
};
