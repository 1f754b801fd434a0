/*
 * Builds the seven parameters in the order of ParamIDs::all, and every ID carries the same
 * version. Drive, tone and level are unit floats defaulting to 0.5, bypass defaults to off, and
 * the three choices default to their first entry.
 */
#include "ParameterLayout.h"

#include "ParameterIDs.h"

namespace
{
    // Every ParameterID gets this version number.
    constexpr int kParameterVersion = 1;

    juce::NormalisableRange<float> unitRange()
    {
        // Zero to one in steps of 0.001, so 1001 settable values.
        return { 0.0f, 1.0f, 0.001f };
    }

    juce::StringArray diodeModeChoices()
    {
        juce::StringArray choices;

        // Built from kNames, so the names hosts show match the factory presets' categories, with
        // each index equal to its DiodeMode::Index.
        for (const auto* name : DiodeMode::kNames)
            choices.add (name);

        return choices;
    }
}

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    using Id = juce::ParameterID;

    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    // The choice entries follow the index enums: Soft 0, Hard 1; 2x 0, 4x 1, 8x 2. The processor
    // oversamples by 1 << (index + 1), so index 0 runs at twice the host rate.
    layout.add (
        std::make_unique<juce::AudioParameterFloat> (Id { ParamIDs::drive, kParameterVersion }, "Drive", unitRange(),
                                                     0.5f),
        std::make_unique<juce::AudioParameterFloat> (Id { ParamIDs::tone, kParameterVersion }, "Tone", unitRange(),
                                                     0.5f),
        std::make_unique<juce::AudioParameterFloat> (Id { ParamIDs::level, kParameterVersion }, "Level", unitRange(),
                                                     0.5f),
        std::make_unique<juce::AudioParameterBool> (Id { ParamIDs::bypass, kParameterVersion }, "Bypass", false),
        std::make_unique<juce::AudioParameterChoice> (Id { ParamIDs::bypassMode, kParameterVersion }, "Bypass Mode",
                                                      juce::StringArray { "Soft", "Hard" }, 0),
        std::make_unique<juce::AudioParameterChoice> (Id { ParamIDs::oversampling, kParameterVersion }, "Oversampling",
                                                      juce::StringArray { "2x", "4x", "8x" }, 0),
        std::make_unique<juce::AudioParameterChoice> (Id { ParamIDs::diodeMode, kParameterVersion }, "Diode Mode",
                                                      diodeModeChoices(), 0));
    return layout;
}
