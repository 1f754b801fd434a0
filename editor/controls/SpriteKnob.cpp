#include "SpriteKnob.h"

#include "SpriteDrawing.h"

#include <cmath>

namespace
{
    // Three quarters of a turn, from 135° left of straight up to 135° right of
    // it. JUCE measures the angles clockwise from straight up and takes only
    // positive ones (it asserts otherwise), so the sweep is written from 225°
    // to 495°: the same two positions and the same direction as -135° to +135°.
    constexpr float kStartAngle = juce::MathConstants<float>::pi * 1.25f;
    constexpr float kEndAngle = juce::MathConstants<float>::pi * 2.75f;

    // Ranges narrower than this count as a single point (frame 0).
    constexpr float kSmallestRange = 0.0001f;
}

SpriteKnob::SpriteKnob() : juce::Slider (juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox)
{
    setRotaryParameters (kStartAngle, kEndAngle, true);
    setRange (0.0, 1.0, 0.0);
}

SpriteKnob::~SpriteKnob() = default;

void SpriteKnob::setFrames (const std::vector<juce::Image>* newFrames)
{
    frames = newFrames;
    repaint();
}

int SpriteKnob::frameIndex() const noexcept
{
    const int n = frames == nullptr ? 0 : static_cast<int> (frames->size());

    if (n == 0)
        return -1;

    const auto value = static_cast<float> (getValue());
    const auto minimum = static_cast<float> (getMinimum());
    const auto maximum = static_cast<float> (getMaximum());
    const auto range = maximum - minimum;

    const auto proportion = range > kSmallestRange ? juce::jlimit (0.0f, 1.0f, (value - minimum) / range) : 0.0f;
    const auto frame = static_cast<int> (std::round (proportion * static_cast<float> (n - 1)));
    return juce::jlimit (0, n - 1, frame);
}

void SpriteKnob::paint (juce::Graphics& g)
{
    if (const int frame = frameIndex(); frame >= 0)
        drawSpriteFrame (g, *this, (*frames)[static_cast<size_t> (frame)]);
}
