#pragma once

#include "WdfPort.h"

namespace tarnhowl::wdf
{
    // Capacitor discretised with the bilinear transform: it reflects the wave
    // that arrived one sample earlier.
    template <typename T>
    class CapacitorT
    {
    public:
        explicit CapacitorT (T capacitance, T sampleRate = static_cast<T> (48000)) noexcept
            : C (capacitance),
              fs (sampleRate)
        {
            calcImpedance();
        }

        // Sets the rate and clears the memory; the owner of the tree must then
        // call its root's updateImpedances().
        void prepare (T sampleRate) noexcept
        {
            fs = sampleRate;
            calcImpedance();
            z = static_cast<T> (0);
        }

        // Same contract as ResistorT::setResistanceValue.
        bool setCapacitanceValue (T newCapacitance) noexcept
        {
            if (newCapacitance == C)
                return false;

            C = newCapacitance;
            calcImpedance();
            return true;
        }

        T getCapacitanceValue() const noexcept { return C; }

        // The memory that carries one sample into the next: clearing it gives
        // the state that prepare() leaves, without touching the impedance.
        void reset() noexcept { z = static_cast<T> (0); }
        T getState() const noexcept { return z; }

        void updateImpedances() noexcept {}

        T reflected() noexcept
        {
            wdf.b = z;
            return wdf.b;
        }

        void incident (T x) noexcept
        {
            wdf.a = x;
            z = wdf.a;
        }

        WdfPort<T> wdf;

    private:
        void calcImpedance() noexcept
        {
            wdf.R = static_cast<T> (1) / ((static_cast<T> (2) * C) * fs);
            wdf.G = static_cast<T> (1) / wdf.R;
        }

        T C;
        T fs;
        T z = static_cast<T> (0);
    };
}
