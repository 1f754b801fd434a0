#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

// Fast single-precision approximations of log, exp and the Wright omega
// function (D'Angelo, Gabrielli, Turchet, "Fast Approximation of the Lambert W
// Function for Virtual Analog Modelling", DAFx 2019). The diode model is tuned
// to these approximations: an exact omega changes the sound measurably, so
// every constant and the order of every operation matter here.
namespace tarnhowl::wdf::omega
{
    namespace detail
    {
        inline std::uint32_t bitsOf (float x) noexcept
        {
            std::uint32_t i;
            std::memcpy (&i, &x, sizeof (i));
            return i;
        }

        inline float floatFromBits (std::uint32_t i) noexcept
        {
            float x;
            std::memcpy (&x, &i, sizeof (x));
            return x;
        }

        // Cubic in Estrin form, highest power first: the grouping is part of
        // the result.
        inline float cubic (float x, float c3, float c2, float c1, float c0) noexcept
        {
            return (c0 + c1 * x) + (c2 + c3 * x) * (x * x);
        }
    }

    // log2 (x) for x in [1, 2].
    inline float log2cubic (float x) noexcept
    {
        return detail::cubic (x, static_cast<float> (0.1640425613334452), static_cast<float> (-1.098865286222744),
                              static_cast<float> (3.148297929334117), static_cast<float> (-2.213475204444817));
    }

    // 2^x for x in [0, 1].
    inline float pow2cubic (float x) noexcept
    {
        return detail::cubic (x, static_cast<float> (0.07944154167983575), static_cast<float> (0.2274112777602189),
                              static_cast<float> (0.6931471805599453), 1.0f);
    }

    // Natural logarithm from the exponent field plus a cubic on the mantissa.
    // Only used for x >= 8.
    inline float logApprox (float x) noexcept
    {
        constexpr std::uint32_t kExponentMask = 0x7f800000u;
        constexpr std::uint32_t kExponentOfOne = 0x3f800000u;
        constexpr int kExponentBias = 127;
        constexpr int kMantissaBits = 23;
        constexpr auto kLn2 = static_cast<float> (0.693147180559945);

        const auto i = detail::bitsOf (x);
        const auto exponentField = i & kExponentMask;
        const int e = static_cast<int> (exponentField >> kMantissaBits) - kExponentBias;
        const float m = detail::floatFromBits ((i - exponentField) | kExponentOfOne);
        return kLn2 * (static_cast<float> (e) + log2cubic (m));
    }

    // e^x as 2^l times a cubic for the fraction. Arguments below about -87.3
    // give exactly 0.
    inline float expApprox (float x) noexcept
    {
        constexpr auto kLog2e = static_cast<float> (1.442695040888963);
        constexpr float kLowestExponent = -126.0f;
        constexpr int kExponentBias = 127;
        constexpr int kMantissaBits = 23;

        const float t = std::max (kLowestExponent, kLog2e * x);
        const int xi = static_cast<int> (t);
        const int l = t < 0.0f ? xi - 1 : xi;
        const float f = t - static_cast<float> (l);
        const float scale = detail::floatFromBits (static_cast<std::uint32_t> (l + kExponentBias) << kMantissaBits);
        return scale * pow2cubic (f);
    }

    // Wright omega, third order: zero below the lower break, a cubic up to 8,
    // and x - log(x) above.
    inline float omega3 (float x) noexcept
    {
        constexpr auto kLowerBreak = static_cast<float> (-3.341459552768620);
        constexpr float kUpperBreak = 8.0f;

        if (x < kLowerBreak)
            return 0.0f;

        if (x < kUpperBreak)
            return detail::cubic (x, static_cast<float> (-1.314293149877800e-3),
                                  static_cast<float> (4.775931364975583e-2), static_cast<float> (3.631952663804445e-1),
                                  static_cast<float> (6.313183464296682e-1));

        return x - logApprox (x);
    }

    // Wright omega, fourth order: omega3 refined by one Newton-like step.
    inline float omega4 (float x) noexcept
    {
        const float y = omega3 (x);
        return y - (y - expApprox (x - y)) / (y + 1.0f);
    }
}
