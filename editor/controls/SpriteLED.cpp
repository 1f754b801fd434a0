/*
 * setState repaints only on a real change, and paint draws frame 0 when dark and frame 1 when lit;
 * a one-frame sheet shows that frame for both.
 */
#include "SpriteLED.h"

SpriteLED::SpriteLED()
{
    setInterceptsMouseClicks (false, false);
}

SpriteLED::~SpriteLED() = default;

void SpriteLED::setState (bool newState)
{
    if (newState != state)
    {
        state = newState;
        repaint();
    }
}

int SpriteLED::frameIndex() const noexcept
{
    const int n = numFrames();
    return n == 0 ? -1 : std::min (state ? 1 : 0, n - 1);
}

void SpriteLED::paint (juce::Graphics& g)
{
    paintFrame (g, frameIndex());
}
