#pragma once

#include "WdfPort.h"

namespace tarnhowl::wdf
{
    // Ideal voltage source as the root of a tree.
    template <typename T, typename Next>
    class IdealVoltageSourceT
    {
    public:
        explicit IdealVoltageSourceT (Next& n) noexcept : next (n) {}

        IdealVoltageSourceT (const IdealVoltageSourceT&) = delete;
        IdealVoltageSourceT& operator= (const IdealVoltageSourceT&) = delete;

        // Call after any value below the root changed: the source itself
        // depends on no port resistance.
        void updateImpedances() noexcept { next.updateImpedances(); }

        // Only stores the value: it takes effect from the next evaluation.
        void setVoltage (T newVoltage) noexcept { Vs = newVoltage; }
        T getVoltage() const noexcept { return Vs; }

        void incident (T x) noexcept { wdf.a = x; }

        T reflected() noexcept
        {
            wdf.b = -wdf.a + static_cast<T> (2) * Vs;
            return wdf.b;
        }

        WdfPort<T> wdf;

    private:
        Next& next;
        T Vs = static_cast<T> (0);
    };
}
