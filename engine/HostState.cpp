#include "HostState.h"

#include "UntrustedXml.h"

#include <cmath>
#include <set>

namespace
{
    // The tree reads the first of repeated attributes but writes the last one
    // back, so such an element would not save as it was restored.
    void keepFirstOfRepeatedAttributes (juce::XmlElement& element)
    {
        juce::StringArray names, values;

        for (int i = 0; i < element.getNumAttributes(); ++i)
        {
            if (! names.contains (element.getAttributeName (i)))
            {
                names.add (element.getAttributeName (i));
                values.add (element.getAttributeValue (i));
            }
        }

        if (names.size() == element.getNumAttributes())
            return;

        element.removeAllAttributes();

        for (int i = 0; i < names.size(); ++i)
            element.setAttribute (juce::Identifier (names[i]), values[i]);
    }
}

namespace HostState
{
    // Makes host-supplied state XML safe to turn into the parameter tree:
    // a value tree cannot hold text, a "nan" value would get past the
    // parameters' range limiting, so it is read like any other text that is
    // not a number, and an overlong exponent would overflow the framework's
    // number reader.
    void cleanRestoredXml (juce::XmlElement& element)
    {
        element.deleteAllTextElements();
        keepFirstOfRepeatedAttributes (element);

        if (element.hasAttribute ("value"))
        {
            const auto value = element.getStringAttribute ("value");
            const auto bounded = UntrustedXml::withBoundedExponents (value);

            if (std::isnan (bounded.getDoubleValue()))
                element.setAttribute ("value", 0.0);
            else if (bounded != value)
                element.setAttribute ("value", bounded);
        }

        for (auto* child : element.getChildIterator())
            cleanRestoredXml (*child);
    }

    // The framework's getXmlFromBinary rules: more than 8 bytes, the magic,
    // a length above 0 read as a signed number, the text cut to the data
    // that is there; then the checks of UntrustedXml.
    std::unique_ptr<juce::XmlElement> readXml (const void* data, int sizeInBytes)
    {
        constexpr juce::uint32 kMagic = 0x21324356; // "VC2!"
        constexpr int kHeaderSize = 8;

        if (data == nullptr || sizeInBytes <= kHeaderSize || juce::ByteOrder::littleEndianInt (data) != kMagic)
            return {};

        const auto* bytes = static_cast<const char*> (data);
        const auto length = static_cast<int> (juce::ByteOrder::littleEndianInt (bytes + 4));

        if (length <= 0)
            return {};

        return UntrustedXml::parse (bytes + kHeaderSize,
                                    static_cast<size_t> (juce::jmin (sizeInBytes - kHeaderSize, length)));
    }

    void keepMissingParameters (juce::XmlElement& restored, juce::AudioProcessorValueTreeState& state)
    {
        // The tree would give a parameter that the restored state lacks a fresh
        // child without a value, which resets it to its default; a state saved
        // before a parameter existed must leave that parameter as it is. So each
        // missing one gets a child holding its current value, appended in ID
        // order as the tree itself would append it.
        std::set<juce::String> missing;

        for (const auto* parameter : state.processor.getParameters())
            if (const auto* withID = dynamic_cast<const juce::AudioProcessorParameterWithID*> (parameter))
                missing.insert (withID->paramID);

        for (const auto* child : restored.getChildIterator())
            missing.erase (child->getStringAttribute ("id"));

        for (const auto& id : missing)
        {
            auto* child = restored.createNewChildElement ("PARAM");
            child->setAttribute ("id", id);
            child->setAttribute ("value", static_cast<double> (state.getRawParameterValue (id)->load()));
        }
    }
}
