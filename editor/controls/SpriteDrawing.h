#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Draws a full-body frame for a sprite control: stretched over the whole pedal
// body of the control's parent (the editor below its preset bar), so that the
// part of the picture under the control's bounds shows through the control.
// Draws nothing for an invalid image or a control without a parent.
void drawSpriteFrame (juce::Graphics& g, const juce::Component& control, const juce::Image& frame);
