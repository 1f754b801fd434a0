#pragma once

#include "engine/wdf/Wdf.h"

#include <juce_audio_basics/juce_audio_basics.h>

// The op-amp clipping stage: the input is high-passed, turned into the current
// through the gain leg (4.7 kOhm + 47 nF to ground), and that current drives
// the feedback network (drive resistor, 51 pF and a pair of clipping diodes in
// parallel), solved as a wave-digital tree. The output is the high-passed
// input plus the voltage across the network, as in a non-inverting stage.
class ClippingStage
{
public:
    ClippingStage();

    ClippingStage (const ClippingStage&) = delete;
    ClippingStage& operator= (const ClippingStage&) = delete;

    void prepare (double sampleRate);
    void setDiodeMode (int mode);
    void setDrive (float drive);
    float processSample (float x) noexcept;

    // Back to the state that prepare() leaves (the memories cleared, the drive
    // ramp at its end), without the warm-up and without allocating.
    void reset() noexcept;
    bool hasFiniteState() const noexcept;

    // For tests and diagnostics.
    float getFeedbackResistance() const noexcept { return Rf.getResistanceValue(); }
    float getNetworkResistance() const noexcept { return P2.wdf.R; }
    float getDiodeSaturationCurrent() const noexcept { return diodes.getSaturationCurrent(); }
    float getDiodeVt() const noexcept { return diodes.getVt(); }
    float getLastDrive() const noexcept { return lastDrive; }
    bool isDriveRamping() const noexcept { return driveSmoothed.isSmoothing(); }
    double getSampleRate() const noexcept { return sampleRate; }

    static constexpr int kWarmUpSamples = 10000;

private:
    // Transposed direct form, one state; coefficients designed in double.
    struct FirstOrderFilter
    {
        float b0 = 0.0f;
        float b1 = 0.0f;
        float a1 = 0.0f;
        float z = 0.0f;

        float process (float x) noexcept
        {
            const float y = b0 * x + z;
            z = b1 * x - a1 * y;
            return y;
        }
    };

    using Resistor = tarnhowl::wdf::ResistorT<float>;
    using Capacitor = tarnhowl::wdf::CapacitorT<float>;
    using CurrentSource = tarnhowl::wdf::ResistiveCurrentSourceT<float>;
    using FeedbackRC = tarnhowl::wdf::WDFParallelT<float, Resistor, Capacitor>;
    using Network = tarnhowl::wdf::WDFParallelT<float, CurrentSource, FeedbackRC>;
    using Diodes = tarnhowl::wdf::DiodePairT<float, Network, tarnhowl::wdf::DiodeQuality::Best>;

    void applyDrive (float d) noexcept;

    FirstOrderFilter inputHighPass;
    FirstOrderFilter legFilter;

    Resistor Rf;
    Capacitor Cf;
    CurrentSource Iscs;
    FeedbackRC P1 { Rf, Cf };
    Network P2 { Iscs, P1 };
    Diodes diodes;

    juce::SmoothedValue<float> driveSmoothed { 0.5f };
    float lastDrive = 0.5f;
    double sampleRate = 48000.0;

    // The drive value that Rf was last computed from. Rf starts at 51 kOhm,
    // which is exactly what a drive of 0 gives.
    float driveOfRf = 0.0f;
};
