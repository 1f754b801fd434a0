#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The seven parameters, in the order the host sees them.
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
