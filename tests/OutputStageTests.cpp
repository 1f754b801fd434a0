#include "engine/dsp/OutputStage.h"
#include "helpers/ReferenceCsv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>

namespace
{
    constexpr double kOutputTolerance = 1.0e-6;

    TEST (OutputStage, MatchesTheReferenceRender)
    {
        const auto csv = ReferenceCsv::load (ReferenceCsv::dataPath ("wdf/output_fs88200_g0.7_sine1k.csv"));
        const auto x = csv.floats ("x");
        const auto y = csv.floats ("y");
        ASSERT_EQ (x.size(), 1024u);
        ASSERT_EQ (y.size(), x.size());

        OutputStage stage;
        stage.prepare (88200.0);

        double maxError = 0.0;
        size_t differing = 0;

        for (size_t n = 0; n < x.size(); ++n)
        {
            const float out = stage.processSample (x[n], 0.7f);
            const double error = std::abs (static_cast<double> (out) - static_cast<double> (y[n]));
            maxError = std::isnan (error) ? std::numeric_limits<double>::infinity() : std::max (maxError, error);
            differing += out != y[n] ? 1u : 0u;
        }

        std::printf ("  output_fs88200_g0.7_sine1k.csv: max |error| %g, %zu of %zu samples differ\n",
                     maxError, differing, x.size());
        EXPECT_LE (maxError, kOutputTolerance);
    }
}
