// Element-level checks of the wave-digital layer against numbers computed with
// the original library (float, so most comparisons are exact).

#include "engine/wdf/Wdf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <ostream>

namespace
{
    namespace wdf = tarnhowl::wdf;
    namespace omega = tarnhowl::wdf::omega;

    //==============================================================================
    struct ApproxCase
    {
        // A function pointer, so every approximation shares one table and one test body.
        float (*function) (float);
        const char* name;
        float x;
        float expected;
    };

    void PrintTo (const ApproxCase& c, std::ostream* os)
    {
        *os << c.name << " (" << c.x << ")";
    }

    // EXPECT_EQ on floats demands identical values; the hex-float literals state those exact
    // values without decimal rounding.
    const ApproxCase kApproxCases[] = {
        { omega::expApprox, "expApprox", -1.0f, 0.367669135f },
        { omega::expApprox, "expApprox", 0.0f, 1.0f },
        { omega::expApprox, "expApprox", 0.5f, 1.64814985f },
        { omega::expApprox, "expApprox", 1.0f, 2.71662569f },
        { omega::expApprox, "expApprox", -10.0f, 4.53746252e-05f },
        { omega::expApprox, "expApprox", -87.0f, 1.64481149e-38f },
        { omega::expApprox, "expApprox", -100.0f, 0.0f }, // below the clamp
        { omega::logApprox, "logApprox", 10.0f, 2.30493331f },
        { omega::logApprox, "logApprox", 1.5f, 0.409073621f },
        { omega::logApprox, "logApprox", 2.0f, 0.693147242f },
        { omega::logApprox, "logApprox", 100.0f, 4.60855341f },
        { omega::log2cubic, "log2cubic", 1.25f, 0.325316072f },
        { omega::pow2cubic, "pow2cubic", 0.557304978f, 1.47067654f },
        { omega::omega3, "omega3", -20.0f, 0.0f },
        { omega::omega3, "omega3", -3.0f, 0.00705230236f },
        { omega::omega3, "omega3", 0.0f, 0.631318331f },
        { omega::omega3, "omega3", 8.0f, 5.92055845f }, // x - log branch starts at 8
        { omega::omega3, "omega3", 100.0f, 95.391449f },
        { omega::omega4, "omega4", -20.0f, 0x1.1b3b1p-29f },
        { omega::omega4, "omega4", -5.0f, 0.00673637539f },
        { omega::omega4, "omega4", -3.0f, 0x1.926118p-5f },
        { omega::omega4, "omega4", -1.0f, 0x1.1e7436p-2f },
        { omega::omega4, "omega4", 0.0f, 0x1.2403fp-1f },
        { omega::omega4, "omega4", 1.0f, 0x1.004fb6p+0f },
        { omega::omega4, "omega4", 2.5f, 0x1.dff12p+0f },
        { omega::omega4, "omega4", 8.0f, 0x1.8e2562p+2f },
        { omega::omega4, "omega4", 10.0f, 0x1.fd95b4p+2f },
        { omega::omega4, "omega4", 12.5f, 0x1.468d4ep+3f },
        { omega::omega4, "omega4", 100.0f, 0x1.7dc4e8p+6f },
    };

    class WdfApproximation : public ::testing::TestWithParam<ApproxCase>
    {
    };

    TEST_P (WdfApproximation, MatchesTheLibraryBitForBit)
    {
        const auto& c = GetParam();
        EXPECT_EQ (c.function (c.x), c.expected) << c.name << " (" << c.x << ")";
    }

    INSTANTIATE_TEST_SUITE_P (Values, WdfApproximation, ::testing::ValuesIn (kApproxCases));

    TEST (WdfApproximation, Omega4StaysCloseToTheTrueWrightOmega)
    {
        // The approximation error is part of the model, but it must stay an
        // approximation: a few percent at worst, near x = -3.
        for (float x = -6.0f; x <= 60.0f; x += 0.25f)
        {
            const double xd = static_cast<double> (x); // Newton on w + ln w = x
            // Start from e^x below 1, where omega is close to e^x, and from x above it; 60 Newton
            // steps with f' = 1 + 1/w then converge in double.
            double w = xd < 1.0 ? std::exp (xd) : xd;
            for (int k = 0; k < 60; ++k)
                w -= (w + std::log (w) - xd) / (1.0 + 1.0 / w);

            // The tolerance is 4% of the true value, relative.
            EXPECT_NEAR (static_cast<double> (omega::omega4 (x)), w, 0.04 * w) << "x = " << x;
        }
    }

    //==============================================================================
    // Diode pair on a plain resistor: reflected wave for an incident wave a.
    struct DiodeCase
    {
        float resistance;
        float Is;
        float n;
        // a is the incident wave sent to the pair, and b is the reflected wave it must return.
        float a;
        float b;
    };

    void PrintTo (const DiodeCase& c, std::ostream* os)
    {
        *os << "R " << c.resistance << ", Is " << c.Is << ", n " << c.n << ", a " << c.a;
    }

    // Thermal voltage in volts, shared by every diode case.
    constexpr float kVt = 0.02585f;

    // a = 0 gives b = 0, and the cases at ±0.5 give opposite values of b, so the pair's response
    // is odd in a.
    const DiodeCase kDiodeCases[] = {
        { 10000.0f, 2.5e-9f, 1.0f, 0.0f, 0.0f },
        { 10000.0f, 2.5e-9f, 1.0f, 0.05f, 0.0496613756f },
        { 10000.0f, 2.5e-9f, 1.0f, 0.5f, -0.0229480863f },
        { 10000.0f, 2.5e-9f, 1.0f, -0.5f, 0.0229480863f },
        { 10000.0f, 2.5e-9f, 1.0f, 2.0f, -1.42444491f },
        { 10000.0f, 2.5e-9f, 1.0f, -7.0f, 6.35400391f },
        { 10000.0f, 2.5e-9f, 1.0f, 20.0f, -19.2981644f },
        { 10000.0f, 2.5e-9f, 1.0f, 1000.0f, -999.094971f },
        { 64000.0f, 4.35e-9f, 1.9f, 0.05f, 0.0486601107f },
        { 64000.0f, 4.35e-9f, 1.9f, 0.5f, 0.133576155f },
        { 64000.0f, 4.35e-9f, 1.9f, -0.5f, -0.133576155f },
        { 64000.0f, 4.35e-9f, 1.9f, 2.0f, -1.15172625f },
        { 64000.0f, 4.35e-9f, 1.9f, -7.0f, 6.01194477f },
        { 64000.0f, 4.35e-9f, 1.9f, 1000.0f, -998.517334f },
        { 64000.0f, 3.0e-12f, 3.35f, 0.05f, 0.0499995314f },
        { 64000.0f, 3.0e-12f, 3.35f, 0.5f, 0.499876499f },
        { 64000.0f, 3.0e-12f, 3.35f, 2.0f, 0.609320402f },
        { 64000.0f, 3.0e-12f, 3.35f, 20.0f, -16.8169365f },
        { 64000.0f, 3.0e-12f, 3.35f, 1000.0f, -996.125244f },
    };

    class WdfDiodePair : public ::testing::TestWithParam<DiodeCase>
    {
    };

    TEST_P (WdfDiodePair, ReflectsLikeTheLibrary)
    {
        const auto& c = GetParam();
        wdf::ResistorT<float> r { c.resistance };
        // The pair reads its port resistance from the resistor it is given. Each case calls
        // incident before reflected.
        wdf::DiodePairT<float, wdf::ResistorT<float>> diodes { r, c.Is, kVt, c.n };

        diodes.incident (c.a);
        EXPECT_EQ (diodes.reflected(), c.b) << "a = " << c.a;
    }

    INSTANTIATE_TEST_SUITE_P (Values, WdfDiodePair, ::testing::ValuesIn (kDiodeCases));

    TEST (WdfDiodePair, RecomputesItsConstantsWhenTheResistanceBelowChanges)
    {
        wdf::ResistorT<float> r { 10000.0f };
        wdf::DiodePairT<float, wdf::ResistorT<float>> diodes { r, 2.5e-9f, kVt, 1.0f };
        // For R = 10000, Is = 2.5e-9 and Vt = 0.02585: ln(10000 × 2.5e-9 / 0.02585) = ln(9.67e-4)
        // ≈ −6.941.
        EXPECT_EQ (diodes.getLogRIsOverVt(), -6.94119024f);

        // setResistanceValue reports true on a change. The pair learns the new resistance only
        // through updateImpedances, and that call comes before setDiodeParameters recomputes the
        // constants.
        ASSERT_TRUE (r.setResistanceValue (64000.0f));
        diodes.updateImpedances();
        diodes.setDiodeParameters (4.35e-9f, kVt, 1.9f);
        EXPECT_EQ (diodes.getLogRIsOverVt(), -5.17286062f);

        diodes.setDiodeParameters (3.0e-12f, kVt, 3.35f);
        EXPECT_EQ (diodes.getLogRIsOverVt(), -13.0192862f);
        // getVt returns n × Vt: 3.35 × 0.02585 ≈ 0.0865975.
        EXPECT_EQ (diodes.getVt(), 0.0865974948f);

        // An equal value is ignored and reports no change.
        EXPECT_FALSE (r.setResistanceValue (64000.0f));
    }

    //==============================================================================
    // Port resistances and scattering coefficients of the two circuits' trees.
    TEST (WdfAdaptors, ParallelTreeOfTheClippingStage)
    {
        wdf::ResistorT<float> rf { 152531.547f };
        wdf::CapacitorT<float> cf { 5.1e-11f };
        wdf::ResistiveCurrentSourceT<float> source { 1.0e9f };
        wdf::WDFParallelT<float, wdf::ResistorT<float>, wdf::CapacitorT<float>> p1 { rf, cf };
        // The 1e9 Ohm current source in parallel with (rf ∥ cf); its conductance is tiny beside
        // the rest.
        wdf::WDFParallelT<float, wdf::ResistiveCurrentSourceT<float>, decltype (p1)> p2 { source, p1 };

        // The capacitor's port resistance depends on the rate, so prepare runs before
        // updateImpedances. 1/(2 × 88200 × 5.1e-11) ≈ 111155.6 Ohm.
        cf.prepare (88200.0f);
        p2.updateImpedances();

        EXPECT_EQ (cf.wdf.R, 111155.578f);
        EXPECT_EQ (cf.wdf.G, 8.99639963e-06f);
        EXPECT_EQ (rf.wdf.G, 6.55602071e-06f);
        // 1/(6.556e-6 + 8.996e-6) ≈ 64298.7 Ohm. Port 1's reflection is its share of the
        // conductance: 6.556e-6 / 1.5552e-5 ≈ 0.4215.
        EXPECT_EQ (p1.wdf.R, 64298.668f);
        EXPECT_EQ (p1.wdf.G, 1.55524212e-05f);
        EXPECT_EQ (p1.getPort1Reflect(), 0.421543419f);
        EXPECT_EQ (p2.wdf.R, 64294.5352f);
        EXPECT_EQ (p2.wdf.G, 1.55534217e-05f);
        // 1e-9 / 1.55534e-5 ≈ 6.43e-5; the source barely loads the junction.
        EXPECT_EQ (p2.getPort1Reflect(), 6.42945306e-05f);

        // Only the capacitor is checked here: four times the rate gives a quarter of the
        // resistance.
        cf.prepare (352800.0f);
        EXPECT_EQ (cf.wdf.R, 27788.8945f);
    }

    TEST (WdfAdaptors, SeriesTreeOfTheOutputStage)
    {
        wdf::CapacitorT<float> c { 1.0e-7f };
        wdf::ResistorT<float> r { 10000.0f };
        wdf::WDFSeriesT<float, wdf::CapacitorT<float>, wdf::ResistorT<float>> s { c, r };
        wdf::IdealVoltageSourceT<float, decltype (s)> vs { s };

        c.prepare (88200.0f);
        vs.updateImpedances();

        // 1/(2 × 88200 × 1e-7) ≈ 56.689 Ohm. The series port resistance is the sum, 10056.69 Ohm,
        // and port 1's reflection is 56.689 / 10056.69 ≈ 0.005637.
        EXPECT_EQ (c.wdf.R, 56.6893425f);
        EXPECT_EQ (s.wdf.R, 10056.6895f);
        EXPECT_EQ (s.wdf.G, 9.94362999e-05f);
        EXPECT_EQ (s.getPort1Reflect(), 0.00563697843f);

        // The series junction's convention: the child voltages add up to the
        // negative of the source's.
        for (int n = 1; n < 64; ++n)
        {
            const float source = std::sin (0.07f * static_cast<float> (n));
            vs.setVoltage (source);
            // One sample step: the root takes the tree's reflected wave, then the tree takes the
            // root's reflected wave. This order lets the child voltages be read afterwards.
            vs.incident (s.reflected());
            s.incident (vs.reflected());

            EXPECT_NEAR (wdf::voltage (c) + wdf::voltage (r), -source, 1.0e-6f) << "n = " << n;
        }
    }

    TEST (WdfAdaptors, ParallelJunctionSharesOneVoltageAndConservesCurrent)
    {
        // A current source into a resistor and a capacitor, with an ideal
        // source at the root: every branch sees the root's voltage, and the
        // currents into the junction sum to zero.
        wdf::ResistorT<float> r { 2200.0f };
        // The rate is given at construction, so this test makes no prepare call.
        wdf::CapacitorT<float> c { 1.0e-6f, 48000.0f };
        wdf::WDFParallelT<float, wdf::ResistorT<float>, wdf::CapacitorT<float>> p { r, c };
        wdf::IdealVoltageSourceT<float, decltype (p)> vs { p };

        for (int n = 0; n < 64; ++n)
        {
            vs.setVoltage (std::sin (0.1f * static_cast<float> (n)));
            vs.incident (p.reflected());
            p.incident (vs.reflected());

            const float v = wdf::voltage (vs);
            EXPECT_NEAR (wdf::voltage (r), v, 1.0e-6f);
            EXPECT_NEAR (wdf::voltage (c), v, 1.0e-6f);
            // The parallel port's own current must equal the sum of its branch currents. At up to
            // 1 V across 2200 Ohm, the resistor carries at most about 4.5e-4 A, so 1e-8 is tight.
            EXPECT_NEAR (wdf::current (r) + wdf::current (c), wdf::current (p), 1.0e-8f);
        }
    }
}
