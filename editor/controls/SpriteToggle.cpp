/*
 * A press with any button flips the state and reports it through onChange, while setState follows
 * the parameter silently and repaints only on change; frameIndex picks frame 0 or 1.
 */
#include "SpriteToggle.h"

SpriteToggle::~SpriteToggle() = default;

void SpriteToggle::setState (bool newState)
{
    if (newState != state)
    {
        state = newState;
        repaint();
    }
}

int SpriteToggle::frameIndex() const noexcept
{
    const int n = numFrames();
    return n == 0 ? -1 : std::min (state ? 1 : 0, n - 1);
}

void SpriteToggle::mouseDown (const juce::MouseEvent&)
{
    state = ! state;
    repaint();

    if (onChange)
        onChange (state);
}

void SpriteToggle::paint (juce::Graphics& g)
{
    paintFrame (g, frameIndex());
}
