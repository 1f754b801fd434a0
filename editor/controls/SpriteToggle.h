#pragma once

#include "SpriteControlBase.h"

#include <functional>

// A two-state switch: every press, with any button, flips it. Frame 0 shows
// it off, frame 1 on (a sheet of one frame shows that frame for both).
class SpriteToggle : public SpriteControlBase
{
public:
    ~SpriteToggle() override;

    // Shows a state without calling onChange: this is how the editor follows
    // the parameter.
    void setState (bool newState);
    bool getState() const noexcept { return state; }

    // The frame drawn now, or -1 when there is none to draw.
    int frameIndex() const noexcept;

    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

private:
    bool state = false;

public:
    // Called with the new state after a press flipped it.
    std::function<void (bool)> onChange;
};
