#pragma once

namespace tarnhowl::wdf
{
    // The four numbers every element keeps for the port that faces its parent.
    // Resistance starts at a tiny non-zero value so that G is finite before an
    // element has computed its own.
    template <typename T>
    struct WdfPort
    {
        T R = static_cast<T> (1.0e-9);
        T G = static_cast<T> (1) / R;
        T a = static_cast<T> (0); // incident wave
        T b = static_cast<T> (0); // reflected wave
    };

    // Voltage across an element and current into it, from its port's waves.
    template <typename Element>
    auto voltage (const Element& e) noexcept
    {
        using T = decltype (e.wdf.a);
        return (e.wdf.a + e.wdf.b) * static_cast<T> (0.5);
    }

    template <typename Element>
    auto current (const Element& e) noexcept
    {
        using T = decltype (e.wdf.a);
        return (e.wdf.a - e.wdf.b) * (static_cast<T> (0.5) * e.wdf.G);
    }
}
