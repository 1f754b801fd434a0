#pragma once

#include "engine/wdf/Wdf.h"

// The level control driving a series capacitor into the output resistor: a
// first-order high-pass at about 159 Hz, taken across the resistor. The
// series junction's sign convention makes the output the negative of the
// source; the chain is built around that.
class OutputStage
{
public:
    OutputStage();

    OutputStage (const OutputStage&) = delete;
    OutputStage& operator= (const OutputStage&) = delete;

    void prepare (double sampleRate);
    float processSample (float x, float g) noexcept;

    // Back to the state that prepare() leaves, without allocating.
    void reset() noexcept;
    bool hasFiniteState() const noexcept;

    // For tests and diagnostics.
    float getSeriesResistance() const noexcept { return S1.wdf.R; }

private:
    using Capacitor = tarnhowl::wdf::CapacitorT<float>;
    using Resistor = tarnhowl::wdf::ResistorT<float>;
    using Series = tarnhowl::wdf::WDFSeriesT<float, Capacitor, Resistor>;
    using Source = tarnhowl::wdf::IdealVoltageSourceT<float, Series>;

    Capacitor Cout;
    Resistor Rout;
    Series S1 { Cout, Rout };
    Source Vs { S1 };
};
