#pragma once

#include "Omega.h"
#include "WdfPort.h"

#include <cmath>
#include <type_traits>

namespace tarnhowl::wdf
{
    enum class DiodeQuality
    {
        Good = 0, // one omega evaluation (not needed by our circuits)
        Best = 1 // two omega evaluations, Werner et al. (AES 2015), eq. (39)
    };

    // A pair of identical diodes in anti-parallel as the root of a tree,
    // solved in closed form with the Wright omega function.
    template <typename T, typename Next, DiodeQuality Quality = DiodeQuality::Best>
    class DiodePairT
    {
        static_assert (std::is_same_v<T, float>, "the omega approximations are single precision");
        static_assert (Quality == DiodeQuality::Best, "only the two-omega form is implemented");

    public:
        // nDiodes multiplies the thermal voltage (diodes in series, or the
        // ideality factor of one diode).
        DiodePairT (Next& n, T saturationCurrent, T thermalVoltage = static_cast<T> (0.02585),
                    T nDiodes = static_cast<T> (1)) noexcept
            : next (n)
        {
            setDiodeParameters (saturationCurrent, thermalVoltage, nDiodes);
        }

        DiodePairT (const DiodePairT&) = delete;
        DiodePairT& operator= (const DiodePairT&) = delete;

        void setDiodeParameters (T saturationCurrent, T thermalVoltage, T nDiodes) noexcept
        {
            Is = saturationCurrent;
            Vt = nDiodes * thermalVoltage;
            twoVt = static_cast<T> (2) * Vt;
            oneOverVt = static_cast<T> (1) / Vt;
            calcImpedance();
        }

        // Call after any value below the root changed.
        void updateImpedances() noexcept
        {
            next.updateImpedances();
            calcImpedance();
        }

        void incident (T x) noexcept { wdf.a = x; }

        T reflected() noexcept
        {
            const T a = wdf.a;
            const T lambda = a > static_cast<T> (0)
                                 ? static_cast<T> (1)
                                 : (a < static_cast<T> (0) ? static_cast<T> (-1) : static_cast<T> (0));
            const T k = (lambda * a) * oneOverVt;
            const T w1 = omega::omega4 (logRIsOverVt + k);
            const T w2 = omega::omega4 (logRIsOverVt - k);
            wdf.b = a - (twoVt * lambda) * (w1 - w2);
            return wdf.b;
        }

        T getSaturationCurrent() const noexcept { return Is; }
        T getVt() const noexcept { return Vt; }
        T getLogRIsOverVt() const noexcept { return logRIsOverVt; }

        WdfPort<T> wdf;

    private:
        void calcImpedance() noexcept
        {
            RIs = next.wdf.R * Is;
            RIsOverVt = RIs * oneOverVt;
            logRIsOverVt = std::log (RIsOverVt);
        }

        Next& next;
        T Is {};
        T Vt {};
        T twoVt {};
        T oneOverVt {};
        T RIs {};
        T RIsOverVt {};
        T logRIsOverVt {};
    };
}
