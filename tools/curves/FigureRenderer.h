#pragma once

#include "Figure.h"

namespace curves
{
    // Draws a Figure in the pedal's colours: a dark-green card with cream
    // legends, each panel on a darker plotting ground with a light grid.
    class FigureRenderer
    {
    public:
        // width and height in points; the picture has scale pixels per point.
        FigureRenderer (int width, int height, float scale);

        juce::Image render (const Figure& figure) const;

        static bool writePng (const juce::Image& image, const juce::File& file);

    private:
        void drawCard (juce::Graphics& g) const;
        void drawHeader (juce::Graphics& g, const Figure& figure, juce::Rectangle<float> area) const;
        void drawPanel (juce::Graphics& g, const Panel& panel, juce::Rectangle<float> area) const;
        static void drawCurve (juce::Graphics& g, const Curve& curve, const Axis& x, const Axis& y,
                               juce::Rectangle<float> plot);

        int width;
        int height;
        float scale;
    };
}
