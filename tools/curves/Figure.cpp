/*
 * Helpers for chart data: where a value lies along an axis, evenly spaced grid values, and
 * whole-number axis labels.
 */
#include "Figure.h"

#include <cmath>

namespace curves
{
    double Axis::proportionOf (double value) const
    {
        if (logarithmic)
            return std::log (value / min) / std::log (max / min);

        return (value - min) / (max - min);
    }

    std::vector<double> steps (double from, double to, double step)
    {
        std::vector<double> values;
        // The 1e-9 keeps rounding from dropping the last value; −60 to 0 in steps of 0.5 gives 121
        // values.
        const auto count = static_cast<int> (std::floor ((to - from) / step + 1.0e-9));

        for (int i = 0; i <= count; ++i)
            values.push_back (from + step * i);

        return values;
    }

    juce::String wholeNumberLabel (double value)
    {
        // A real minus sign: the hyphen is too short to read as one beside the digits.
        const int rounded = juce::roundToInt (value);
        const auto digits = juce::String (std::abs (rounded));
        return rounded < 0 ? juce::String (juce::CharPointer_UTF8 ("\xe2\x88\x92")) + digits : digits;
    }
}
