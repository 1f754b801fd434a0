#pragma once

// A guitar-like test signal for renders: a plucked string made of decaying
// harmonics, re-plucked on a short phrase of notes. Plain C++ so that the
// hosting tool and the in-process renderer produce bit-identical input.

#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

namespace tarnhowl
{
    inline std::vector<float> makePluckedString (double sampleRate, std::size_t numSamples)
    {
        // Open low E, A, D and G strings, one pluck each, then round again.
        constexpr std::array<double, 4> kNoteFrequencies { 82.41, 110.0, 146.83, 196.0 };
        constexpr double kNoteSeconds = 0.5;
        constexpr int kNumHarmonics = 12;
        constexpr double kPeakLevel = 0.5;
        // The upper harmonics die away faster, as on a real string.
        constexpr double kFundamentalDecayPerSecond = 3.0;
        constexpr double kExtraDecayPerHarmonic = 1.5;
        // Plucking at a fifth of the string length weakens every fifth harmonic.
        constexpr double kPluckPosition = 0.2;
        constexpr double kPi = 3.14159265358979323846;

        std::vector<float> signal (numSamples, 0.0f);
        const auto samplesPerNote = static_cast<std::size_t> (kNoteSeconds * sampleRate);

        for (std::size_t i = 0; i < numSamples; ++i)
        {
            const auto noteIndex = samplesPerNote > 0 ? (i / samplesPerNote) % kNoteFrequencies.size() : 0;
            const auto sinceTrigger = samplesPerNote > 0 ? i % samplesPerNote : i;
            const double t = static_cast<double> (sinceTrigger) / sampleRate;
            const double frequency = kNoteFrequencies[noteIndex];

            double sample = 0.0;

            for (int harmonic = 1; harmonic <= kNumHarmonics; ++harmonic)
            {
                const double k = static_cast<double> (harmonic);
                const double amplitude = std::abs (std::sin (kPi * k * kPluckPosition)) / k;
                const double decay = std::exp (-t * (kFundamentalDecayPerSecond + kExtraDecayPerHarmonic * (k - 1.0)));
                sample += amplitude * decay * std::sin (2.0 * kPi * frequency * k * t);
            }

            signal[i] = static_cast<float> (kPeakLevel * sample / 2.0);
        }

        return signal;
    }
}
