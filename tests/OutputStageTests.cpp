/*
 * Checks the output stage against a stored reference render and against properties the tests
 * require of it: a step decaying by e per millisecond at five rates, the same decay when the level
 * drops to zero, an output equal to a unity-level stage fed the input scaled by the level squared,
 * exact zeros after a fresh prepare, and a NaN that persists until prepare. Each test builds its
 * own stage and calls prepare before processSample, and a second prepare is what clears a stage's
 * state.
 */
#include "engine/dsp/OutputStage.h"
#include "helpers/ReferenceCsv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

namespace
{
    // Absolute bound on any one sample's difference from the reference, in output units.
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
            // std::max (maxError, NaN) would keep maxError and hide the NaN, so a NaN error
            // becomes infinity; this makes the EXPECT_LE fail, and infinity then stays the
            // maximum.
            maxError = std::isnan (error) ? std::numeric_limits<double>::infinity() : std::max (maxError, error);
            // Counts samples that are not bit-for-bit equal; this is only printed, and the
            // tolerance alone decides the test.
            differing += out != y[n] ? 1u : 0u;
        }

        std::printf ("  output_fs88200_g0.7_sine1k.csv: max |error| %g, %zu of %zu samples differ\n", maxError,
                     differing, x.size());
        EXPECT_LE (maxError, kOutputTolerance);
    }

    //==============================================================================
    // A step through the 1 ms high-pass: the output (negative for a positive
    // source) decays by e every millisecond, at every rate.
    class OutputStageDecay : public ::testing::TestWithParam<double>
    {
    };

    TEST_P (OutputStageDecay, StepDecaysWithOneMillisecond)
    {
        const double rate = GetParam();
        // Whole samples per millisecond, e.g. 88200 gives 88.2, which rounds to 88; 352800 gives
        // 352.8, which rounds to 353.
        const int perMs = static_cast<int> (std::lround (rate * 1.0e-3));

        OutputStage stage;
        stage.prepare (rate);

        std::vector<float> y;
        for (int n = 0; n <= 3 * perMs; ++n)
            y.push_back (stage.processSample (1.0f, 1.0f));

        EXPECT_LT (y[0], -0.99f);
        for (int k = 1; k <= 3; ++k)
        {
            // Uses the rounded sample count, so at 88200 and k = 1 the target is exp (-88 / 88.2),
            // about 0.3687 rather than 0.3679.
            const double expected = std::exp (-static_cast<double> (k * perMs) / (rate * 1.0e-3));
            EXPECT_NEAR (y[static_cast<size_t> (k * perMs)] / y[0], expected, 2.0e-3) << k << " ms";
        }
    }

    TEST_P (OutputStageDecay, LevelZeroDecaysFromThePresentValue)
    {
        const double rate = GetParam();
        const int perMs = static_cast<int> (std::lround (rate * 1.0e-3));

        OutputStage stage;
        stage.prepare (rate);
        // Half a millisecond at level 0.8 builds up state, so the output at level 0 starts
        // non-zero, which the ASSERT_NE below requires.
        for (int n = 0; n < perMs / 2; ++n)
            stage.processSample (1.0f, 0.8f);

        std::vector<float> y;
        for (int n = 0; n <= 2 * perMs; ++n)
            y.push_back (stage.processSample (1.0f, 0.0f));

        ASSERT_NE (y[0], 0.0f);
        for (int k = 1; k <= 2; ++k)
        {
            const double expected = std::exp (-static_cast<double> (k * perMs) / (rate * 1.0e-3));
            EXPECT_NEAR (y[static_cast<size_t> (k * perMs)] / y[0], expected, 2.0e-3) << k << " ms";
        }

        // After about 100 time constants the decay is near exp (-100), far below the 1e-30
        // tolerance.
        for (int n = 0; n < 100 * perMs; ++n)
            stage.processSample (1.0f, 0.0f);
        EXPECT_NEAR (stage.processSample (1.0f, 0.0f), 0.0f, 1.0e-30f);
    }

    INSTANTIATE_TEST_SUITE_P (Rates, OutputStageDecay,
                              ::testing::Values (88200.0, 96000.0, 176400.0, 352800.0, 384000.0));

    //==============================================================================
    TEST (OutputStage, LevelLawIsTheSquareOfTheLevel)
    {
        for (float g : { 0.0f, 0.25f, 0.5f, 0.7f, 1.0f })
        {
            OutputStage stage, unity;
            stage.prepare (88200.0);
            unity.prepare (88200.0);

            const float y = stage.processSample (0.5f, g);
            // Exact equality: at g = 0.5 the unity stage receives 0.125, and the levelled stage
            // must give the same float.
            const float ref = unity.processSample ((g * g) * 0.5f, 1.0f);
            EXPECT_EQ (y, ref) << "g = " << g;
        }
    }

    TEST (OutputStage, SilenceAfterPrepareIsExactlyZero)
    {
        OutputStage stage;
        stage.prepare (176400.0);

        for (int n = 0; n < 1000; ++n)
            stage.processSample (std::sin (0.01f * static_cast<float> (n)), 0.9f);

        // Re-preparing after 1000 non-zero samples must clear all state, so silence yields exact
        // zeros rather than a decaying tail.
        stage.prepare (176400.0);
        for (int n = 0; n < 1000; ++n)
            ASSERT_EQ (stage.processSample (0.0f, 0.9f), 0.0f) << n;
    }

    TEST (OutputStage, NonFiniteInputStaysUntilPrepared)
    {
        // No guard in the model: the capacitor keeps a NaN; prepare clears it.
        OutputStage stage;
        stage.prepare (88200.0);
        stage.processSample (std::numeric_limits<float>::infinity(), 1.0f);
        for (int n = 0; n < 10000; ++n)
            stage.processSample (0.0f, 1.0f);
        // An infinite input is expected to leave NaN, not infinity, even after 10000 zero samples.
        EXPECT_TRUE (std::isnan (stage.processSample (0.0f, 1.0f)));

        stage.prepare (88200.0);
        // Only a new prepare brings the output back to exact zero.
        EXPECT_EQ (stage.processSample (0.0f, 1.0f), 0.0f);
    }
}
