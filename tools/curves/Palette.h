#pragma once

#include <juce_graphics/juce_graphics.h>

// The pedal's finish (hammertone green, cream legends, the editor's
// near-black bar) and the curve colours drawn on it.
namespace curves::palette
{
    const juce::Colour paintLight { 0xff2f5a47 };
    const juce::Colour paintMid { 0xff1f4234 };
    const juce::Colour paintDark { 0xff142c22 };
    const juce::Colour cream { 0xffefe6cf };
    const juce::Colour bar { 0xff0d0d0d };

    // From cool to hot, so that "more" reads as warmer in both charts.
    const juce::Colour blue { 0xff7fb0e6 };
    const juce::Colour teal { 0xff7fd1b9 };
    const juce::Colour paleGold { 0xffeee2b4 };
    const juce::Colour amber { 0xfff2a03d };
    const juce::Colour red { 0xffff5c4a };
}
