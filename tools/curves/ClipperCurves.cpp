#include "ClipperCurves.h"

#include "engine/dsp/ClippingStage.h"

#include <algorithm>
#include <cmath>

namespace curves
{
    namespace
    {
        constexpr double kTwoPi = 6.283185307179586476925;
    }

    std::vector<PeakPoint> measurePeakTransfer (int diodeMode, float drive, const std::vector<double>& inputPeaks,
                                                const ClipperMeasurement& m)
    {
        // The processor's order: the drive first (it jumps there), then the rate, then the diode mode.
        ClippingStage stage;
        stage.setDrive (drive);
        stage.prepare (m.sampleRate);
        stage.setDiodeMode (diodeMode);

        const auto cycleSamples = static_cast<long> (std::ceil (m.sampleRate / m.frequency));
        const auto settleSamples = static_cast<long> (std::ceil (m.settleSeconds * m.sampleRate));
        const double phaseStep = kTwoPi * m.frequency / m.sampleRate;

        // One unbroken sine whose level steps up: each step changes the level
        // a little, so the stage settles from a state close to the new one.
        long n = 0;
        std::vector<PeakPoint> points;
        points.reserve (inputPeaks.size());

        for (const double amplitude : inputPeaks)
        {
            PeakPoint point { amplitude, 0.0 };

            for (long i = 0; i < settleSamples + cycleSamples; ++i, ++n)
            {
                const auto x = static_cast<float> (amplitude * std::sin (phaseStep * static_cast<double> (n)));
                const auto y = static_cast<double> (stage.processSample (x));

                if (i >= settleSamples)
                    point.outputPeak = std::max (point.outputPeak, std::abs (y));
            }

            points.push_back (point);
        }

        return points;
    }
}
