#include "ClippingStage.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <iterator>

namespace
{
    // The clipping diodes of one diode mode.
    struct ClippingDiodes
    {
        float saturationCurrent; // A
        float idealityFactor;
    };

    // Indexed by the "diodeMode" parameter's entry (DiodeMode).
    constexpr ClippingDiodes kDiodeModes[] = {
        { 4.35e-9f, 1.9f },
        { 2.5e-9f, 1.0f },
        { 3.0e-12f, 3.35f },
    };
    constexpr int kNumDiodeModes = static_cast<int> (std::size (kDiodeModes));
    constexpr float kThermalVoltage = 0.02585f;

    constexpr float kFeedbackMinOhms = 51000.0f;
    constexpr float kFeedbackDriveOhms = 500000.0f;
    constexpr float kDriveLawExponent = 2.3f;
    constexpr float kFeedbackFarads = 5.1e-11f;
    constexpr float kSourceOhms = 1.0e9f;

    // Input high-pass: s / (s + 100), corner 100 rad/s.
    constexpr double kHighPassCorner = 100.0;
    constexpr double kHighPassTimeConstant = 0.01;

    // Gain leg: 4.7 kOhm in series with 47 nF to ground.
    constexpr double kLegOhms = 4700.0;
    constexpr double kLegFarads = 4.7e-8;
    constexpr double kLegTimeConstant = kLegOhms * kLegFarads;
    constexpr double kLegCorner = 1.0 / kLegTimeConstant;

    constexpr double kDriveRampSeconds = 0.02;

    // The newer framework rule for "the same target": within FLT_MIN, or
    // within one epsilon relative to the larger magnitude; exact for non-finite values.
    bool isApproximatelyEqual (float a, float b) noexcept
    {
        if (! (std::isfinite (a) && std::isfinite (b)))
            return a == b;

        const float diff = std::abs (a - b);
        return diff <= FLT_MIN || diff <= FLT_EPSILON * std::max (std::abs (a), std::abs (b));
    }
}

ClippingStage::ClippingStage()
    : Rf (kFeedbackMinOhms),
      Cf (kFeedbackFarads),
      Iscs (kSourceOhms),
      diodes (P2, kDiodeModes[0].saturationCurrent, kThermalVoltage, kDiodeModes[0].idealityFactor)
{
}

void ClippingStage::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;

    {
        const double K = kHighPassCorner / std::tan ((kHighPassCorner * 0.5) / sampleRate);
        const double F = kHighPassTimeConstant * K;
        inputHighPass.b0 = static_cast<float> (F / (1.0 + F));
        inputHighPass.b1 = static_cast<float> (-F / (1.0 + F));
        inputHighPass.a1 = static_cast<float> ((1.0 - F) / (1.0 + F));
    }

    {
        const double K = kLegCorner / std::tan ((kLegCorner * 0.5) / sampleRate);
        const double J = 1.0 + kLegTimeConstant * K;
        const double b0 = kLegFarads * K / J;
        legFilter.b0 = static_cast<float> (b0);
        legFilter.b1 = static_cast<float> (-b0);
        legFilter.a1 = static_cast<float> ((1.0 - kLegTimeConstant * K) / J);
    }

    Cf.prepare (static_cast<float> (sampleRate));
    diodes.updateImpedances();

    inputHighPass.z = 0.0f;
    legFilter.z = 0.0f;

    driveSmoothed.reset (sampleRate, kDriveRampSeconds);
    driveSmoothed.setCurrentAndTargetValue (lastDrive);

    for (int n = 0; n < kWarmUpSamples; ++n)
        processSample (0.0f);
}

void ClippingStage::setDiodeMode (int mode)
{
    if (mode < 0 || mode >= kNumDiodeModes)
        return;

    const auto& chosen = kDiodeModes[mode];
    diodes.setDiodeParameters (chosen.saturationCurrent, kThermalVoltage, chosen.idealityFactor);
}

void ClippingStage::setDrive (float drive)
{
    lastDrive = drive < 0.0f ? 0.0f : (drive > 1.0f ? 1.0f : drive);

    // JUCE 7's smoother ignores only an exactly equal target.
    if (isApproximatelyEqual (lastDrive, driveSmoothed.getTargetValue()))
        return;

    driveSmoothed.setTargetValue (lastDrive);
}

void ClippingStage::applyDrive (float d) noexcept
{
    // The same drive gives the same resistance, which Rf would ignore anyway:
    // skip the power function while the drive is still.
    if (d == driveOfRf)
        return;

    driveOfRf = d;
    const float R = std::pow (d, kDriveLawExponent) * kFeedbackDriveOhms + kFeedbackMinOhms;

    if (Rf.setResistanceValue (R))
        diodes.updateImpedances();
}

void ClippingStage::reset() noexcept
{
    // Only these memories carry one sample into the next: every wave of the
    // tree is computed afresh from them and the input. A warm-up on silence
    // leaves them at exactly 0, and Rf follows the drive on the next sample.
    inputHighPass.z = 0.0f;
    legFilter.z = 0.0f;
    Cf.reset();
    driveSmoothed.setCurrentAndTargetValue (lastDrive);
}

bool ClippingStage::hasFiniteState() const noexcept
{
    return std::isfinite (inputHighPass.z) && std::isfinite (legFilter.z) && std::isfinite (Cf.getState());
}

float ClippingStage::processSample (float x) noexcept
{
    const float u = inputHighPass.process (x);
    const float i = legFilter.process (u);

    applyDrive (driveSmoothed.getNextValue());
    Iscs.setCurrent (i);

    diodes.incident (P2.reflected());
    P2.incident (diodes.reflected());

    return u + tarnhowl::wdf::voltage (diodes);
}
