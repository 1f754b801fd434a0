#include "OutputStage.h"

#include <cmath>

namespace
{
    constexpr float kOutputFarads = 1.0e-7f; // 0.1 uF
    constexpr float kOutputOhms = 10000.0f; // R·C = 1 ms
}

OutputStage::OutputStage() : Cout (kOutputFarads), Rout (kOutputOhms) {}

void OutputStage::prepare (double sampleRate)
{
    Cout.prepare (static_cast<float> (sampleRate));
    Vs.updateImpedances();
}

void OutputStage::reset() noexcept
{
    // The capacitor is the stage's only memory; the waves follow from it.
    Cout.reset();
}

bool OutputStage::hasFiniteState() const noexcept
{
    return std::isfinite (Cout.getState());
}

float OutputStage::processSample (float x, float g) noexcept
{
    // The level law is the square of the level value.
    Vs.setVoltage ((g * g) * x);

    Vs.incident (S1.reflected());
    S1.incident (Vs.reflected());

    return tarnhowl::wdf::voltage (Rout);
}
