#pragma once

#include "SpriteControlBase.h"

#include <functional>

// A rotary selector with a few positions: every click turns it one position
// on (a right or Control click one back), wrapping round. Frame n shows
// position n.
class SpriteSelector : public SpriteControlBase
{
public:
    ~SpriteSelector() override;

    // Stores the number of positions (at least 1); the position is left as it is.
    void setNumOptions (int newNumOptions);
    int getNumOptions() const noexcept { return numOptions; }

    // Shows a position, clamped to the positions there are, without calling
    // onChange: this is how the editor follows the parameter.
    void setIndex (int newIndex);
    int getIndex() const noexcept { return index; }

    // The frame drawn now, or -1 when there is none to draw.
    int frameIndex() const noexcept;

    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

private:
    int numOptions = 3;
    int index = 0;

public:
    // Called with the new position after a click changed it.
    std::function<void (int)> onChange;
};
