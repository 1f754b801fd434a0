/*
 * Computes the tone filter's magnitude response in dB at each requested frequency. It prepares a
 * ToneControl at the given rate and tone, then evaluates its biquad on the unit circle. Points
 * come back in the same order as the frequencies.
 */
#include "ToneCurves.h"

#include "engine/dsp/ToneControl.h"

#include <cmath>
#include <complex>

namespace curves
{
    namespace
    {
        constexpr double kTwoPi = 6.283185307179586476925;
    }

    std::vector<ResponsePoint> toneResponse (float tone, double sampleRate, const std::vector<double>& frequencies)
    {
        ToneControl control;
        control.prepare (sampleRate);
        control.setTone (tone);

        std::vector<ResponsePoint> points;
        points.reserve (frequencies.size());

        for (const double f : frequencies)
        {
            // H(z) = (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2) on the unit circle.
            const auto zInv = std::polar (1.0, -kTwoPi * f / sampleRate);
            // Both polynomials are evaluated in nested form in z^-1. At 22050 Hz and 88200 Hz,
            // zInv is -j. A zero magnitude would give minus infinity dB.
            const auto numerator = control.getB0() + zInv * (control.getB1() + zInv * control.getB2());
            const auto denominator = 1.0 + zInv * (control.getA1() + zInv * control.getA2());
            points.push_back ({ f, 20.0 * std::log10 (std::abs (numerator / denominator)) });
        }

        return points;
    }
}
