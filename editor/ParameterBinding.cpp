#include "ParameterBinding.h"

namespace
{
    constexpr int kSelectorPositions = 3;

    juce::AudioParameterChoice* choiceParameter (juce::AudioProcessorValueTreeState& state, const char* id)
    {
        return dynamic_cast<juce::AudioParameterChoice*> (state.getParameter (id));
    }

    juce::AudioParameterBool* boolParameter (juce::AudioProcessorValueTreeState& state, const char* id)
    {
        return dynamic_cast<juce::AudioParameterBool*> (state.getParameter (id));
    }

    // A click's write: one notifying write, no gesture, only for a real change.
    void writeChoice (juce::AudioProcessorValueTreeState& state, const char* id, int index)
    {
        if (auto* parameter = choiceParameter (state, id); parameter != nullptr && index != parameter->getIndex())
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (static_cast<float> (index)));
    }

    void writeBool (juce::AudioProcessorValueTreeState& state, const char* id, bool on)
    {
        if (auto* parameter = boolParameter (state, id); parameter != nullptr && on != parameter->get())
            parameter->setValueNotifyingHost (on ? 1.0f : 0.0f);
    }

    // A posted choice or bool value as a whole number, truncated toward zero.
    // The tree only passes values within the parameter's range; the limit
    // only keeps the conversion defined for anything else.
    int truncated (float value)
    {
        return static_cast<int> (juce::jlimit (-1.0e6f, 1.0e6f, value));
    }
}

ParameterBinding::ParameterBinding (juce::AudioProcessorValueTreeState& parameters, const PresetManager& presetManager,
                                    Controls boundControls, PresetDisplay& presetDisplay,
                                    const std::atomic<bool>& suppressWhileLoading)
    : state (parameters),
      presets (presetManager),
      controls (boundControls),
      display (presetDisplay),
      suppressDirtyTracking (suppressWhileLoading)
{
}

void ParameterBinding::wireSelectorsAndToggles()
{
    // The actions hold the parameter tree, which outlives the window.
    auto& tree = state;

    controls.diodeModeSelector.setNumOptions (kSelectorPositions);
    controls.diodeModeSelector.onChange = [&tree] (int position) { writeChoice (tree, ParamIDs::diodeMode, position); };
    if (auto* parameter = choiceParameter (tree, ParamIDs::diodeMode))
        controls.diodeModeSelector.setIndex (parameter->getIndex());

    controls.oversamplingSelector.setNumOptions (kSelectorPositions);
    controls.oversamplingSelector.onChange = [&tree] (int position)
    { writeChoice (tree, ParamIDs::oversampling, position); };
    if (auto* parameter = choiceParameter (tree, ParamIDs::oversampling))
        controls.oversamplingSelector.setIndex (parameter->getIndex());

    controls.bypassModeToggle.onChange = [&tree] (bool hard)
    { writeChoice (tree, ParamIDs::bypassMode, hard ? BypassMode::hard : BypassMode::soft); };
    if (auto* parameter = choiceParameter (tree, ParamIDs::bypassMode))
        controls.bypassModeToggle.setState (parameter->getIndex() == BypassMode::hard);

    controls.footswitch.onChange = [&tree] (bool bypassed) { writeBool (tree, ParamIDs::bypass, bypassed); };
    if (auto* parameter = boolParameter (tree, ParamIDs::bypass))
        controls.footswitch.setState (parameter->get());
}

void ParameterBinding::showBypassOnLed()
{
    if (auto* parameter = boolParameter (state, ParamIDs::bypass))
        controls.led.setState (! parameter->get());
}

void ParameterBinding::parameterChanged (const juce::String& parameterID, float newValue)
{
    // Any thread. Only posts: the controls and the flags belong to the message
    // thread. A preset being applied, by the window or by the host's program
    // change, refreshes the bar itself once it is done.
    const bool suppressed = suppressDirtyTracking.load() || presets.isPresetChangeInProgress();

    juce::MessageManager::callAsync (
        [binding = weakThis, id = parameterID, newValue, suppressed]
        {
            if (auto* b = binding.get())
                b->applyParameterChange (id, newValue, suppressed);
        });
}

void ParameterBinding::applyParameterChange (const juce::String& parameterID, float newValue, bool suppressed)
{
    if (parameterID == ParamIDs::bypass)
    {
        // The footswitch shows the posted value, the LED the value of now.
        controls.footswitch.setState (newValue >= 0.5f);
        showBypassOnLed();
    }
    else if (parameterID == ParamIDs::bypassMode)
    {
        controls.bypassModeToggle.setState (truncated (newValue) == BypassMode::hard);
    }
    else if (parameterID == ParamIDs::diodeMode)
    {
        controls.diodeModeSelector.setIndex (truncated (newValue));
    }
    else if (parameterID == ParamIDs::oversampling)
    {
        controls.oversamplingSelector.setIndex (truncated (newValue));
    }

    // Bypassing is playing the pedal, not changing the preset.
    if (! suppressed && parameterID != ParamIDs::bypass)
        display.follow();
}
