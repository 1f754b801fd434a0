/*
 * Stretches a full-body frame over the parent below its preset bar, offset by the control's
 * position, so that the control shows only its own part of the picture.
 */
#include "SpriteDrawing.h"

#include "editor/EditorLayout.h"

void drawSpriteFrame (juce::Graphics& g, const juce::Component& control, const juce::Image& frame)
{
    const auto* parent = control.getParentComponent();

    if (! frame.isValid() || parent == nullptr || g.isClipEmpty())
        return;

    const int width = parent->getWidth();
    const int height = parent->getHeight();
    const int bar = EditorLayout::presetBarHeight (height);

    // The body's rectangle in the control's own coordinates.
    const auto left = static_cast<float> (-control.getX());
    const auto top = static_cast<float> (bar) - static_cast<float> (control.getY());
    const auto bodyWidth = static_cast<float> (width);
    const auto bodyHeight = static_cast<float> (height - bar);

    if (frame.getWidth() == 0 || frame.getHeight() == 0)
    {
        g.drawImageTransformed (frame, {});
        return;
    }

    // E.g. parent 400 by 600, bar 40, control at (100, 300): left -100, top -260, body 400 by 560;
    // an 800 by 1120 frame scales by 0.5, putting its pixel (200, 520) at the control's origin.
    const auto scaleX = bodyWidth / static_cast<float> (frame.getWidth());
    const auto scaleY = bodyHeight / static_cast<float> (frame.getHeight());
    g.drawImageTransformed (frame, juce::AffineTransform::scale (scaleX, scaleY).translated (left, top));
}
