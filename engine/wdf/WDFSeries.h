#pragma once

#include "WdfPort.h"

namespace tarnhowl::wdf
{
    // Three-port series adaptor joining two child ports. Its sign convention
    // makes the two child voltages and the parent's add up to zero, so under
    // a voltage source each child sees the opposite sign of the source.
    template <typename T, typename Port1, typename Port2>
    class WDFSeriesT
    {
    public:
        WDFSeriesT (Port1& p1, Port2& p2) noexcept : port1 (p1), port2 (p2) { calcImpedance(); }

        WDFSeriesT (const WDFSeriesT&) = delete;
        WDFSeriesT& operator= (const WDFSeriesT&) = delete;

        void updateImpedances() noexcept
        {
            port1.updateImpedances();
            port2.updateImpedances();
            calcImpedance();
        }

        T reflected() noexcept
        {
            wdf.b = -(port1.reflected() + port2.reflected());
            return wdf.b;
        }

        void incident (T x) noexcept
        {
            const T b1 = port1.wdf.b;
            const T b2 = port2.wdf.b;
            const T t1 = b1 - port1Reflect * ((x + b1) + b2);
            port1.incident (t1);
            port2.incident (-(x + t1));
            wdf.a = x;
        }

        T getPort1Reflect() const noexcept { return port1Reflect; }

        WdfPort<T> wdf;

    private:
        void calcImpedance() noexcept
        {
            wdf.R = port1.wdf.R + port2.wdf.R;
            wdf.G = static_cast<T> (1) / wdf.R;
            port1Reflect = port1.wdf.R / wdf.R;
        }

        Port1& port1;
        Port2& port2;
        T port1Reflect = static_cast<T> (1);
    };
}
