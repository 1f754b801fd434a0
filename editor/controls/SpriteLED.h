#pragma once

#include "SpriteControlBase.h"

// The status light: frame 0 dark, frame 1 lit. It only shows; clicks pass
// through it to whatever lies beneath.
class SpriteLED : public SpriteControlBase
{
public:
    SpriteLED();
    ~SpriteLED() override;

    void setState (bool newState);
    bool getState() const noexcept { return state; }

    // The frame drawn now, or -1 when there is none to draw.
    int frameIndex() const noexcept;

    void paint (juce::Graphics& g) override;

private:
    bool state = false;
};
