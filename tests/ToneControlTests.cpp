/*
 * Checks ToneControl's second-order coefficients (b0, b1, b2, a1, a2) against a reference CSV and
 * against hand check values. It also checks that tones past the pot's ends give exactly the
 * end-stop filter, and that the filter settles to a gain of 1/1.1 at DC and 0 at half the rate.
 * The last tests cover what process does when the filter is not prepared, when no tone is set, and
 * after reset. Every test follows the same order: prepare with a rate, then setTone, then reset or
 * process.
 */
#include "engine/ParameterIDs.h"
#include "engine/dsp/ToneControl.h"
#include "helpers/ReferenceCsv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <vector>

namespace
{
    // Doubles carry about 2.2e-16 relative precision, so 1e-12 allows a few thousand units of
    // rounding but catches any change in the formula.
    constexpr double kCoefficientRelTolerance = 1.0e-12;

    double relativeError (double value, double reference)
    {
        // A reference of exactly zero gives infinity or NaN here, and both fail the EXPECT_LE
        // below, so every reference coefficient must be nonzero.
        return std::abs (value - reference) / std::abs (reference);
    }

    TEST (ToneControl, CoefficientsMatchTheReference)
    {
        // ASSERT stops the test on a wrong row count, so the per-row indexing into each column
        // below stays in range.
        const auto csv = ReferenceCsv::load (ReferenceCsv::dataPath ("wdf/tone_coeffs.csv"));
        ASSERT_EQ (csv.rows.size(), 10u);

        // Columns are looked up by header name; the tone column's header must equal the parameter
        // ID string ParamIDs::tone.
        const auto fs = csv.values ("fs");
        const auto tone = csv.values (ParamIDs::tone);
        const char* names[] = { "b0", "b1", "b2", "a1", "a2" };
        double maxError = 0.0;

        for (size_t r = 0; r < csv.rows.size(); ++r)
        {
            // A fresh filter for each row, so no row depends on the settings left by the one
            // before.
            ToneControl tc;
            tc.prepare (fs[r]);
            tc.setTone (static_cast<float> (tone[r]));
            const double got[] = { tc.getB0(), tc.getB1(), tc.getB2(), tc.getA1(), tc.getA2() };

            for (size_t k = 0; k < 5; ++k)
            {
                const double expected = csv.values (names[k])[r];
                const double error = relativeError (got[k], expected);
                maxError = std::max (maxError, error);
                EXPECT_LE (error, kCoefficientRelTolerance)
                    << names[k] << " at fs " << fs[r] << ", tone " << tone[r] << ": " << got[k] << " vs " << expected;
            }
        }

        // Prints the worst error to stdout for information only; it is not an assertion.
        std::printf ("  tone_coeffs.csv: max relative error %g\n", maxError);
    }

    //==============================================================================
    // The check values at twice 44.1 kHz, to the digits they are known to.
    struct CoefficientCase
    {
        float tone;
        double b0, b1, b2, a1, a2;
    };

    // GoogleTest finds this overload to name each parameter in test names and failure messages.
    void PrintTo (const CoefficientCase& c, std::ostream* os)
    {
        *os << "tone " << c.tone;
    }

    const CoefficientCase kCoefficientCases[] = {
        { 0.5f, 0.0273818, 0.000245609, -0.0271362, -1.9304352, 0.9309755 },
        { 0.0f, 0.0228891, 0.00460749, -0.0182816, -1.5875269, 0.5976634 },
    };

    class ToneControlCoefficients : public ::testing::TestWithParam<CoefficientCase>
    {
    };

    TEST_P (ToneControlCoefficients, MatchTheCheckValues)
    {
        const auto& c = GetParam();
        ToneControl tc;
        // 88200 is twice 44100, the rate the check values were worked out for.
        tc.prepare (88200.0);
        tc.setTone (c.tone);

        // The values are given to six significant digits or more: at most half
        // a unit in the sixth digit, relative.
        const auto near = [] (double value, double expected)
        { return std::abs (value - expected) <= 5.0e-6 * std::abs (expected); };
        // For b0 = 0.0273818 the allowed difference is 5e-6 × 0.0273818 ≈ 1.37e-7.
        EXPECT_PRED2 (near, tc.getB0(), c.b0);
        EXPECT_PRED2 (near, tc.getB1(), c.b1);
        EXPECT_PRED2 (near, tc.getB2(), c.b2);
        EXPECT_PRED2 (near, tc.getA1(), c.a1);
        EXPECT_PRED2 (near, tc.getA2(), c.a2);
    }

    INSTANTIATE_TEST_SUITE_P (Values, ToneControlCoefficients, ::testing::ValuesIn (kCoefficientCases));

    //==============================================================================
    // The pot never reaches its ends: values past them (and values that would
    // put the wiper within 10 Ohm of an end) design the end-stop filter.
    struct LimitCase
    {
        float tone;
        float sameAs;
    };

    void PrintTo (const LimitCase& c, std::ostream* os)
    {
        *os << "tone " << c.tone << " as " << c.sameAs;
    }

    // Going by the comments here, the pot spans 20000 Ohm: 0.0001 × 20000 = 2 Ohm and 0.9999 ×
    // 20000 = 19998 Ohm. Both lie within 10 Ohm of an end, so they must match tone 0 and tone 1
    // exactly.
    const LimitCase kLimitCases[] = {
        { -0.5f, 0.0f },  { -1.0e9f, 0.0f }, { 0.0001f, 0.0f }, // 2 Ohm
        { 1.5f, 1.0f },   { 0.9999f, 1.0f }, // 19998 Ohm
        { 1.0e9f, 1.0f },
    };

    class ToneControlLimits : public ::testing::TestWithParam<LimitCase>
    {
    };

    TEST_P (ToneControlLimits, GiveTheEndStopCoefficients)
    {
        const auto& c = GetParam();
        ToneControl tc, ref;
        // 176400 is four times 44100. The comparisons use exact equality, so the clamped and
        // in-range tones must follow the same arithmetic path.
        tc.prepare (176400.0);
        ref.prepare (176400.0);
        tc.setTone (c.tone);
        ref.setTone (c.sameAs);

        EXPECT_EQ (tc.getB0(), ref.getB0());
        EXPECT_EQ (tc.getB1(), ref.getB1());
        EXPECT_EQ (tc.getB2(), ref.getB2());
        EXPECT_EQ (tc.getA1(), ref.getA1());
        EXPECT_EQ (tc.getA2(), ref.getA2());
    }

    INSTANTIATE_TEST_SUITE_P (Values, ToneControlLimits, ::testing::ValuesIn (kLimitCases));

    // Without this test, the limit tests would also pass if every tone gave the same coefficients.
    TEST (ToneControl, EndStopsAndMiddleDiffer)
    {
        ToneControl low, mid, high;
        for (auto* tc : { &low, &mid, &high })
            tc->prepare (176400.0);
        low.setTone (0.0f);
        mid.setTone (0.5f);
        high.setTone (1.0f);

        EXPECT_NE (low.getB0(), high.getB0());
        EXPECT_NE (low.getA1(), mid.getA1());
        EXPECT_NE (mid.getA2(), high.getA2());
    }

    //==============================================================================
    // Steady-state gains: 1/1.1 at DC and 0 at half the rate, for every tone
    // and at every oversampled rate the chain uses.
    struct GainCase
    {
        double rate;
        float tone;
    };

    void PrintTo (const GainCase& c, std::ostream* os)
    {
        *os << c.rate << " Hz, tone " << c.tone;
    }

    // 5 rates × 7 tones gives 35 cases, each run by both gain tests.
    std::vector<GainCase> makeGainCases()
    {
        std::vector<GainCase> cases;
        for (double rate : { 88200.0, 96000.0, 176400.0, 352800.0, 384000.0 })
            for (float tone : { 0.0f, 0.1f, 0.25f, 0.5f, 0.75f, 0.9f, 1.0f })
                cases.push_back ({ rate, tone });
        return cases;
    }

    class ToneControlGain : public ::testing::TestWithParam<GainCase>
    {
    };

    // Fills one block from input(n), filters it in place as a single channel, and returns the last
    // sample. Length must be positive because back() is used.
    float settle (ToneControl& tc, float (*input) (int), int length)
    {
        std::vector<float> block (static_cast<size_t> (length));
        for (int n = 0; n < length; ++n)
            block[static_cast<size_t> (n)] = input (n);

        float* channels[] = { block.data() };
        tc.process (channels, 1, length);
        return block.back();
    }

    TEST_P (ToneControlGain, ConstantInputSettlesAtOneOverOnePointOne)
    {
        const auto& c = GetParam();
        ToneControl tc;
        tc.prepare (c.rate);
        tc.setTone (c.tone);
        tc.reset();

        // 60000 samples last about 0.68 s at 88.2 kHz but only about 0.16 s at 384 kHz; both are
        // long enough for the output to settle within 1e-6.
        const float out = settle (
            tc, [] (int) { return 1.0f; }, 60000);
        // 1/1.1 ≈ 0.9090909.
        EXPECT_NEAR (out, 1.0 / 1.1, 1.0e-6);
    }

    TEST_P (ToneControlGain, HalfTheRateIsBlocked)
    {
        const auto& c = GetParam();
        ToneControl tc;
        tc.prepare (c.rate);
        tc.setTone (c.tone);
        tc.reset();

        const float out = settle (
            tc, [] (int n) { return (n & 1) != 0 ? -1.0f : 1.0f; }, 60000);
        EXPECT_NEAR (out, 0.0, 1.0e-6);
    }

    INSTANTIATE_TEST_SUITE_P (RatesAndTones, ToneControlGain, ::testing::ValuesIn (makeGainCases()));

    //==============================================================================
    TEST (ToneControl, ProcessesOnlyTheChannelsItWasPreparedFor)
    {
        ToneControl tc;
        std::vector<float> first (64, 1.0f), second (64, 1.0f);
        float* channels[] = { first.data(), second.data() };

        // Not prepared: no state, so nothing is touched.
        tc.process (channels, 2, 64);
        EXPECT_EQ (first, std::vector<float> (64, 1.0f));

        tc.prepare (88200.0);
        tc.setTone (0.5f);
        // prepare takes only a rate, yet the second buffer stays at 1.0 while the first changes,
        // so only the first channel is filtered.
        tc.process (channels, 2, 64);
        EXPECT_NE (first, std::vector<float> (64, 1.0f));
        EXPECT_EQ (second, std::vector<float> (64, 1.0f));
    }

    TEST (ToneControl, PassesTheInputUntilAToneIsSet)
    {
        ToneControl tc;
        // The filter is prepared but no tone is set; the output must equal the input exactly,
        // including 3.0, which lies outside ±1.
        tc.prepare (88200.0);

        std::vector<float> block { 0.25f, -1.0f, 0.5f, 3.0f, 0.0f, -0.125f };
        const auto input = block;
        float* channels[] = { block.data() };
        tc.process (channels, 1, static_cast<int> (block.size()));
        EXPECT_EQ (block, input);
    }

    TEST (ToneControl, ResetClearsTheState)
    {
        ToneControl tc;
        tc.prepare (88200.0);
        tc.setTone (0.3f);

        std::vector<float> block (256, 0.8f);
        float* channels[] = { block.data() };
        tc.process (channels, 1, 256);

        // With reset, zero input must give exactly zero output; any state left over from the 0.8
        // block would leak into it.
        tc.reset();
        std::fill (block.begin(), block.end(), 0.0f);
        tc.process (channels, 1, 256);
        EXPECT_EQ (block, std::vector<float> (256, 0.0f));
    }
}
