/*
 * Holds a non-owning pointer to a sheet's frames for the sprite controls and draws one frame by
 * index, ignoring any index outside the sheet.
 */
#include "SpriteControlBase.h"

#include "SpriteDrawing.h"

void SpriteControlBase::setFrames (const std::vector<juce::Image>* newFrames)
{
    frames = newFrames;
    repaint();
}

int SpriteControlBase::numFrames() const noexcept
{
    return frames == nullptr ? 0 : static_cast<int> (frames->size());
}

void SpriteControlBase::paintFrame (juce::Graphics& g, int frameIndex) const
{
    if (frameIndex >= 0 && frameIndex < numFrames())
        drawSpriteFrame (g, *this, (*frames)[static_cast<size_t> (frameIndex)]);
}
