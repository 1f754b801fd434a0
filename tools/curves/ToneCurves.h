#pragma once

#include <vector>

// Magnitude response of the tone control, from the biquad coefficients that
// the real ToneControl designs for a tone setting at a given rate.
namespace curves
{
    struct ResponsePoint
    {
        double frequency; // Hz
        double gainDb;
    };

    std::vector<ResponsePoint> toneResponse (float tone, double sampleRate, const std::vector<double>& frequencies);
}
