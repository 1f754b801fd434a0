#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// A knob drawn from a sheet of frames, from the minimum (frame 0) to the
// maximum (the last frame). Dragging, the wheel and double-clicks are the
// slider's own; the slider's own drawing is never used.
class SpriteKnob : public juce::Slider
{
public:
    SpriteKnob();
    ~SpriteKnob() override;

    // Stores the pointer (the frames are not copied) and repaints.
    void setFrames (const std::vector<juce::Image>* newFrames);

    // The frame for the current value, or -1 when there is none to draw.
    int frameIndex() const noexcept;

    void paint (juce::Graphics& g) override;

private:
    const std::vector<juce::Image>* frames = nullptr;
};
