#pragma once

// When a pulse arrives at the output. The processed signal is shaped by the
// circuit, so its arrival is measured against the same pulse through the
// circuit without the oversampler: the lag at which that reference, delayed,
// best matches the output is the delay the oversampler added. The dry signal
// is measured against the pulse itself.

#include "engine/dsp/ClippingStage.h"
#include "engine/dsp/OutputStage.h"
#include "engine/dsp/ToneControl.h"

#include <cmath>
#include <functional>
#include <vector>

namespace testing_helpers
{
    // A Gaussian pulse 0.25 ms wide centred at the given time, small enough
    // for the clipping stage to stay nearly linear and band-limited well
    // below every host rate, so that it can be evaluated at any rate.
    inline double smoothPulse (double t, double centreSeconds)
    {
        constexpr double kWidth = 0.00025, kAmplitude = 0.05;
        const double u = (t - centreSeconds) / kWidth;
        return kAmplitude * std::exp (-u * u);
    }

    // The settings of a new processor: "Mild Drive" of "Vintage".
    struct CircuitSettings
    {
        float drive = 0.4f;
        float tone = 0.55f;
        float level = 0.55f;
        int diodeMode = 0;
    };

    // The circuit at the oversampled rate, fed the signal evaluated at that
    // rate and decimated by picking samples: the processed path without the
    // oversampler, so without its delay.
    inline std::vector<float> circuitWithoutOversampler (const std::function<double (double)>& signal, double hostRate,
                                                         int factor, int numHostSamples, CircuitSettings settings = {})
    {
        const double osRate = hostRate * factor;
        ClippingStage clipping;
        clipping.setDrive (settings.drive);
        clipping.prepare (osRate);
        clipping.setDiodeMode (settings.diodeMode);
        ToneControl tone;
        tone.prepare (osRate);
        tone.setTone (settings.tone);
        tone.reset();
        OutputStage output;
        output.prepare (osRate);

        std::vector<float> result (static_cast<size_t> (numHostSamples));
        for (int n = 0; n < numHostSamples * factor; ++n)
        {
            float x = static_cast<float> (signal (n / osRate));
            x = clipping.processSample (x);
            float* channel = &x;
            tone.process (&channel, 1, 1);
            x = output.processSample (x, settings.level);
            if (n % factor == 0)
                result[static_cast<size_t> (n / factor)] = x;
        }
        return result;
    }

    // The lag, 0 to maxLag samples, at which model (n, lag), the expected
    // output at sample n if the signal arrives lag samples late, best
    // matches the output over the samples from..to-1 (least squares).
    struct Arrival
    {
        int lag = -1;
        double error = 0.0; // the summed squared difference at that lag
        double energy = 0.0; // the output's summed square
    };

    inline Arrival arrivalOf (const std::vector<float>& output, const std::function<double (int n, int lag)>& model,
                              int from, int to, int maxLag)
    {
        Arrival best;
        best.error = 1.0e300;

        for (int n = from; n < to; ++n)
            best.energy += static_cast<double> (output[static_cast<size_t> (n)])
                           * static_cast<double> (output[static_cast<size_t> (n)]);

        for (int lag = 0; lag <= maxLag; ++lag)
        {
            double error = 0.0;
            for (int n = from; n < to; ++n)
            {
                const double d = static_cast<double> (output[static_cast<size_t> (n)]) - model (n, lag);
                error += d * d;
            }

            if (error < best.error)
            {
                best.error = error;
                best.lag = lag;
            }
        }

        return best;
    }
}
