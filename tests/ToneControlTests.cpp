#include "engine/dsp/ToneControl.h"
#include "helpers/ReferenceCsv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace
{
    constexpr double kCoefficientRelTolerance = 1.0e-12;

    double relativeError (double value, double reference)
    {
        return std::abs (value - reference) / std::abs (reference);
    }

    TEST (ToneControl, CoefficientsMatchTheReference)
    {
        const auto csv = ReferenceCsv::load (ReferenceCsv::dataPath ("wdf/tone_coeffs.csv"));
        ASSERT_EQ (csv.rows.size(), 10u);

        const auto fs = csv.values ("fs");
        const auto tone = csv.values ("tone");
        const char* names[] = { "b0", "b1", "b2", "a1", "a2" };
        double maxError = 0.0;

        for (size_t r = 0; r < csv.rows.size(); ++r)
        {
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

        std::printf ("  tone_coeffs.csv: max relative error %g\n", maxError);
    }
}
