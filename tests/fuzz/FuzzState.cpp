// Fuzzes the host state block given to setStateInformation. Beyond the
// sanitizers it checks that a rejected block changes no parameter, that no
// parameter leaves its range, and that whatever was restored saves and
// restores again unchanged.

#include "FuzzSupport.h"

#include "engine/UntrustedXml.h"

#include <climits>
#include <cstdint>
#include <vector>

namespace
{
    fuzz::Environment* environment = nullptr;
    juce::MemoryBlock newInstanceState;

    std::vector<float> parameterValues (Tarnhowl2Processor& processor)
    {
        std::vector<float> values;

        for (auto* parameter : processor.getParameters())
            values.push_back (parameter->getValue());

        return values;
    }

    // The acceptance rule of the framework's getXmlFromBinary (which itself
    // cannot be used on hostile data), with the parsing of UntrustedXml.
    bool isAccepted (const uint8_t* data, size_t size)
    {
        if (size <= 8 || juce::ByteOrder::littleEndianInt (data) != 0x21324356)
            return false;

        const auto length = static_cast<int> (juce::ByteOrder::littleEndianInt (data + 4));

        if (length <= 0)
            return false;

        const auto xml = UntrustedXml::parse (data + 8, juce::jmin (size - 8, static_cast<size_t> (length)));
        return xml != nullptr && xml->getTagName().equalsIgnoreCase ("Parameters");
    }
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    static fuzz::Environment shared;
    environment = &shared;
    environment->processor->getStateInformation (newInstanceState);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > static_cast<size_t> (INT_MAX))
        return 0;

    auto& processor = *environment->processor;
    processor.setStateInformation (newInstanceState.getData(), static_cast<int> (newInstanceState.getSize()));
    const auto before = parameterValues (processor);

    processor.setStateInformation (data, static_cast<int> (size));

    if (! isAccepted (data, size) && parameterValues (processor) != before)
        fuzz::fail ("a rejected block changed the parameters");

    fuzz::checkParameters (processor);

    juce::MemoryBlock saved, savedAgain;
    processor.getStateInformation (saved);
    const auto restored = parameterValues (processor);
    processor.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    processor.getStateInformation (savedAgain);

    if (parameterValues (processor) != restored)
        fuzz::fail ("restoring a saved state changed the parameters");

    if (savedAgain != saved)
        fuzz::fail ("a saved state does not save again unchanged");

    return 0;
}
