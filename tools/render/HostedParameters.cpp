/*
 * Looks up this plug-in's parameters in a hosted instance by their display names, taken from the
 * kPluginParameters table. It converts between raw values, which are choice indices for choice
 * parameters, and the host's normalised 0..1 values. Both the setter and the getter look up the
 * table entry and the hosted parameter afresh on every call.
 */
#include "HostedParameters.h"

#include <cmath>
#include <limits>

namespace tarnhowl
{
    namespace
    {
        // Does a linear search of the table and returns null for an unknown id.
        const PluginParameterInfo* findInfo (const juce::String& id)
        {
            for (const auto& info : kPluginParameters)
                if (id == info.id)
                    return &info;

            return nullptr;
        }

        // Counts the steps between the first and last choice. Three choices give 2, so index 1
        // maps to 0.5. The minimum of 1 avoids dividing by zero for a single choice.
        float stepsBetweenChoices (const PluginParameterInfo& info)
        {
            return static_cast<float> (juce::jmax (1, info.numChoices - 1));
        }
    }

    juce::AudioProcessorParameter* findHostedParameter (juce::AudioPluginInstance& instance, const juce::String& id)
    {
        const auto* info = findInfo (id);

        if (info == nullptr)
            return nullptr;

        // LV2 hosts show the format's "enabled" port as a bypass parameter of
        // their own, named like ours; in VST3 our "Bypass" is the host's bypass.
        juce::AudioProcessorParameter* hostBypass = nullptr;

        // Scans every parameter with a matching name. A match that is not the host's bypass is
        // returned at once. The host's bypass is kept only as a fallback.
        for (auto* parameter : instance.getParameters())
        {
            if (parameter->getName (1024) != info->name)
                continue;

            if (parameter != instance.getBypassParameter())
                return parameter;

            hostBypass = parameter;
        }

        return hostBypass;
    }

    bool setHostedParameter (juce::AudioPluginInstance& instance, const juce::String& id, float rawValue)
    {
        const auto* info = findInfo (id);
        auto* parameter = findHostedParameter (instance, id);

        if (info == nullptr || parameter == nullptr)
            return false;

        // For example, Oversampling index 2 becomes 2 / 2 = 1.0. Results outside 0..1 are clamped,
        // so index 5 also sets 1.
        const float normalised = info->numChoices > 0 ? rawValue / stepsBetweenChoices (*info) : rawValue;
        parameter->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, normalised));
        return true;
    }

    float hostedRawValue (juce::AudioPluginInstance& instance, const juce::String& id)
    {
        const auto* info = findInfo (id);
        auto* parameter = findHostedParameter (instance, id);

        if (info == nullptr || parameter == nullptr)
            return std::numeric_limits<float>::quiet_NaN();

        const float normalised = parameter->getValue();
        // Rounds back to the nearest index, so 0.5 on a three-choice parameter reads as 1.
        return info->numChoices > 0 ? std::round (normalised * stepsBetweenChoices (*info)) : normalised;
    }
}
