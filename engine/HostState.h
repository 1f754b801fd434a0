#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// The parameter tree's state as the host keeps it: reading a state block
// that comes from outside, and making its XML safe to restore.
namespace HostState
{
    // The framework's getXmlFromBinary rules ("VC2!", a length above 0, the
    // text cut to the data that is there), parsed with the checks for outside XML.
    std::unique_ptr<juce::XmlElement> readXml (const void* data, int sizeInBytes);

    // Drops text, keeps the first of repeated attributes, reads "nan" values
    // as 0 and bounds overlong exponents, in the element and all below it.
    void cleanRestoredXml (juce::XmlElement& element);

    // Gives every parameter that the restored state lacks a child holding its
    // current value, so that restoring leaves it as it is.
    void keepMissingParameters (juce::XmlElement& restored, juce::AudioProcessorValueTreeState& state);
}
