#pragma once

#include "WdfPort.h"

namespace tarnhowl::wdf
{
    // Current source with a resistance in parallel (Norton source).
    template <typename T>
    class ResistiveCurrentSourceT
    {
    public:
        explicit ResistiveCurrentSourceT (T resistance = static_cast<T> (1.0e9)) noexcept : value (resistance)
        {
            wdf.R = value;
            wdf.G = static_cast<T> (1) / wdf.R;
        }

        // Only stores the value: a source's current never changes impedances.
        void setCurrent (T newCurrent) noexcept { Is = newCurrent; }
        T getCurrent() const noexcept { return Is; }

        T getResistanceValue() const noexcept { return value; }

        void updateImpedances() noexcept {}

        T reflected() noexcept
        {
            wdf.b = wdf.R * Is;
            return wdf.b;
        }

        void incident (T x) noexcept { wdf.a = x; }

        WdfPort<T> wdf;

    private:
        T value;
        T Is = static_cast<T> (0);
    };
}
