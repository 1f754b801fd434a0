#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// What the selectors, the toggles and the LED share: the frames of their
// sheet, which the editor owns and which outlive the control, and a tooltip
// that the editor may give them.
class SpriteControlBase : public juce::Component, public juce::SettableTooltipClient
{
public:
    // Stores the pointer (the frames are not copied) and repaints.
    void setFrames (const std::vector<juce::Image>* newFrames);

protected:
    // The number of frames there are to choose from (0 without a sheet).
    int numFrames() const noexcept;

    // Draws the given frame over the pedal body; nothing for -1.
    void paintFrame (juce::Graphics& g, int frameIndex) const;

    const std::vector<juce::Image>* frames = nullptr;
};
