#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <vector>

// What a chart picture shows: a title, a legend and one or more panels side
// by side, each with its own axes and curves. Plain data; FigureRenderer draws it.
namespace curves
{
    struct Axis
    {
        juce::String title;
        double min = 0.0;
        double max = 1.0;
        bool logarithmic = false;
        std::vector<double> labelledGridLines;
        std::vector<double> minorGridLines;
        std::function<juce::String (double)> formatLabel;

        // Position along the axis, 0 at min and 1 at max.
        double proportionOf (double value) const;
    };

    struct Curve
    {
        juce::Colour colour;
        std::vector<juce::Point<double>> points;
        bool dashed = false;
        float thickness = 2.0f;
    };

    struct Panel
    {
        juce::String title;
        Axis x;
        Axis y;
        std::vector<Curve> curves;
    };

    struct LegendEntry
    {
        juce::String text;
        juce::Colour colour;
        bool dashed = false;
    };

    // Evenly spaced values from `from` to `to` inclusive.
    std::vector<double> steps (double from, double to, double step);

    // A value rounded to a whole number for an axis label, with a typographic minus sign.
    juce::String wholeNumberLabel (double value);

    struct Figure
    {
        juce::String title;
        juce::String subtitle;
        juce::String legendTitle;
        std::vector<LegendEntry> legend;
        std::vector<Panel> panels;
    };
}
