#pragma once

#include "WdfPort.h"

namespace tarnhowl::wdf
{
    // Three-port parallel adaptor joining two child ports. The tree's type is
    // fixed at compile time, so evaluating it costs no indirect calls.
    template <typename T, typename Port1, typename Port2>
    class WDFParallelT
    {
    public:
        WDFParallelT (Port1& p1, Port2& p2) noexcept : port1 (p1), port2 (p2) { calcImpedance(); }

        WDFParallelT (const WDFParallelT&) = delete;
        WDFParallelT& operator= (const WDFParallelT&) = delete;

        // Recomputes this adaptor from its children's current port values,
        // after the children below it have done the same.
        void updateImpedances() noexcept
        {
            port1.updateImpedances();
            port2.updateImpedances();
            calcImpedance();
        }

        T reflected() noexcept
        {
            const T b1 = port1.reflected();
            const T b2 = port2.reflected();
            bDiff = b2 - b1;
            wdf.b = b2 - port1Reflect * bDiff;
            return wdf.b;
        }

        void incident (T x) noexcept
        {
            const T b2 = port2.wdf.b;
            const T t = (wdf.b - b2) + x;
            port1.incident (t + bDiff);
            port2.incident (t);
            wdf.a = x;
        }

        T getPort1Reflect() const noexcept { return port1Reflect; }

        WdfPort<T> wdf;

    private:
        void calcImpedance() noexcept
        {
            wdf.G = port1.wdf.G + port2.wdf.G;
            wdf.R = static_cast<T> (1) / wdf.G;
            port1Reflect = port1.wdf.G / wdf.G;
        }

        Port1& port1;
        Port2& port2;
        T port1Reflect = static_cast<T> (1);
        T bDiff = static_cast<T> (0);
    };
}
