#pragma once

#include <vector>

// Input-to-output curves of the clipping stage, measured on the real
// ClippingStage: a sine runs through a prepared stage at each input level in
// turn, and once it has settled at a level, the output's peak over one cycle
// is recorded.
//
// Why peaks and not the instantaneous trace: the gain leg is a resistor in
// series with a capacitor, so the current into the diodes leads the input
// and an in/out plot of one cycle is a wide loop, not a curve. Peak out
// against peak in is the curve a player hears: how loud the stage gets for
// how hard it is hit, and where it starts to clip.
namespace curves
{
    struct ClipperMeasurement
    {
        double sampleRate; // the stage's (oversampled) rate
        double frequency; // of the test sine
        double settleSeconds; // how long each level runs before its measured cycle
    };

    struct PeakPoint
    {
        double inputPeak; // the sine's amplitude
        double outputPeak; // largest output magnitude over the last cycle
    };

    std::vector<PeakPoint> measurePeakTransfer (int diodeMode, float drive, const std::vector<double>& inputPeaks,
                                                const ClipperMeasurement& measurement);
}
