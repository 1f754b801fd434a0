#pragma once

#include "WdfPort.h"

namespace tarnhowl::wdf
{
    // Matched resistor: absorbs every incident wave.
    template <typename T>
    class ResistorT
    {
    public:
        explicit ResistorT (T resistance) noexcept : value (resistance) { calcImpedance(); }

        // Returns true when the value changed, in which case the owner of the
        // tree must call its root's updateImpedances(). An equal value is a
        // no-op, which keeps a still drive control free of impedance updates.
        bool setResistanceValue (T newResistance) noexcept
        {
            if (newResistance == value)
                return false;

            value = newResistance;
            calcImpedance();
            return true;
        }

        T getResistanceValue() const noexcept { return value; }

        void updateImpedances() noexcept {}

        T reflected() noexcept
        {
            wdf.b = static_cast<T> (0);
            return wdf.b;
        }

        void incident (T x) noexcept { wdf.a = x; }

        WdfPort<T> wdf;

    private:
        void calcImpedance() noexcept
        {
            wdf.R = value;
            wdf.G = static_cast<T> (1) / wdf.R;
        }

        T value;
    };
}
