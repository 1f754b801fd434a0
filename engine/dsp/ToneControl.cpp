/*
 * Turns the tone knob into biquad coefficients and runs them in transposed direct form II, in
 * double precision. setTone reads sampleRate, so it must run again after prepare changes the rate.
 * process keeps each channel's two state values between blocks.
 */
#include "ToneControl.h"

#include <algorithm>
#include <cmath>

namespace
{
    // Tone network: a 20 kOhm pot, 220 Ohm in series with the wiper, 220 nF legs.
    constexpr double kPotOhms = 20000.0;
    constexpr double kPotMinOhms = 10.0;
    constexpr double kPotMaxOhms = 19990.0;
    constexpr double kWiperSeriesOhms = 220.0;
    constexpr double kLegFarads = 2.2e-7;
    constexpr double kPoleProductScale = 5000.0;
    constexpr double kZeroScale = 0.00022;
    constexpr double kZeroOhmsPerPot = 1000.0;
}

void ToneControl::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    // assign() keeps the vectors' storage, so only the first call allocates.
    z1.assign (1, 0.0);
    z2.assign (1, 0.0);
}

void ToneControl::setTone (float tone)
{
    const double v = static_cast<double> (tone);
    // The knob is limited to 0..1 and scaled to the pot's 20 kOhm. It is then kept 10 Ohm from
    // either end so that neither pot section is zero. For example, tone 0.5 gives x = r2 = 10000
    // and rp = 5000 + 220 = 5220.
    double x = v < 0.0 ? 0.0 : std::min (1.0, v) * kPotOhms;
    x = std::clamp (x, kPotMinOhms, kPotMaxOhms);

    const double r2 = kPotOhms - x;
    const double rp = x * r2 / (x + r2) + kWiperSeriesOhms;
    // For rp = 5220, w = 1 / (5220 · 220 nF), about 871 rad/s.
    const double w = 1.0 / (rp * kLegFarads);
    const double aP = kPoleProductScale * w;
    const double aO = (r2 / kPotOhms + 1.0) * w + kPoleProductScale;
    const double aR = w / kZeroScale;
    const double aQ = (x * kZeroOhmsPerPot / kPotOhms + rp) * kLegFarads * aR;

    // Bilinear transform prewarped at the poles' natural frequency.
    const double w0 = std::sqrt (aP);
    const double K = w0 / std::tan ((1.0 / sampleRate) * w0 * 0.5);
    const double KK = K * K;
    // D is the denominator's z^0 coefficient, and every coefficient is divided by it so that the
    // leading denominator term is 1.
    const double D = aO * K + KK + aP;
    const double invD = 1.0 / D;

    b0 = (aQ * K + aR) * invD;
    b1 = 2.0 * aR * invD;
    b2 = (aR - aQ * K) * invD;
    a1 = 2.0 * (aP - KK) * invD;
    a2 = (KK - aO * K + aP) * invD;
}

void ToneControl::reset()
{
    std::fill (z1.begin(), z1.end(), 0.0);
    std::fill (z2.begin(), z2.end(), 0.0);
}

bool ToneControl::hasFiniteState() const noexcept
{
    for (size_t k = 0; k < z1.size(); ++k)
        if (! (std::isfinite (z1[k]) && std::isfinite (z2[k])))
            return false;

    return true;
}

void ToneControl::process (float* const* channels, int numChannels, int numSamples) noexcept
{
    // Only channels that have state are filtered: one after prepare. Any further channels pass
    // through untouched.
    const auto c = std::min (static_cast<size_t> (std::max (numChannels, 0)), z1.size());

    for (size_t k = 0; k < c; ++k)
    {
        float* data = channels[k];
        double s1 = z1[k];
        double s2 = z2[k];

        for (int n = 0; n < numSamples; ++n)
        {
            const double x = static_cast<double> (data[n]);
            const double y = b0 * x + s1;
            s1 = b1 * x - a1 * y + s2;
            s2 = b2 * x - a2 * y;
            data[n] = static_cast<float> (y);
        }

        z1[k] = s1;
        z2[k] = s2;
    }
}
