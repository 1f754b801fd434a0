#include "SpriteSelector.h"

SpriteSelector::~SpriteSelector() = default;

void SpriteSelector::setNumOptions (int newNumOptions)
{
    numOptions = newNumOptions;
}

void SpriteSelector::setIndex (int newIndex)
{
    const int clamped = juce::jlimit (0, numOptions - 1, newIndex);

    if (clamped != index)
    {
        index = clamped;
        repaint();
    }
}

int SpriteSelector::frameIndex() const noexcept
{
    const int n = numFrames();
    return n == 0 ? -1 : juce::jlimit (0, n - 1, index);
}

void SpriteSelector::mouseDown (const juce::MouseEvent& event)
{
    // A popup-menu click turns it back: the right button, or the Control key
    // held. JUCE counts Control only on the Mac, so it is tested here too.
    const bool back = event.mods.isPopupMenu() || event.mods.isCtrlDown();
    const int candidate = back ? (index + numOptions - 1) % numOptions : (index + 1) % numOptions;
    const int clamped = juce::jlimit (0, numOptions - 1, candidate);

    if (clamped == index)
        return;

    index = clamped;
    repaint();

    if (onChange)
        onChange (index);
}

void SpriteSelector::paint (juce::Graphics& g)
{
    paintFrame (g, frameIndex());
}
