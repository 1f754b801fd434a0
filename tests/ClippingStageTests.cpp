/*
 * Checks ClippingStage against stored reference renders and against its own rules: drive clamping
 * and the feedback resistance that results, the 20 ms drive ramp at several oversampled rates,
 * whether re-sending a target restarts the ramp, exact silence after prepare, diode-mode
 * selection, and how non-finite input lingers until prepare. Most tests build a stage through
 * makePreparedStage, which fixes the call order setDrive, prepare, setDiodeMode. A setDrive made
 * after prepare is what starts a ramp. The helpers feed samples one at a time through
 * processSample, so comparisons are exact unless a tolerance is stated.
 */
#include "engine/dsp/ClippingStage.h"
#include "helpers/ReferenceCsv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <ostream>
#include <vector>

namespace
{
    // Twice 44100 Hz, the rate written into every reference file name. At this rate 20 ms is 88200
    // × 0.02 = 1764 samples, the ramp length that the later tests count out.
    constexpr double kReferenceRate = 88200.0;
    // The largest absolute difference allowed between a stage output and the reference y column,
    // compared in double.
    constexpr double kClipTolerance = 1.0e-4;

    // One reference render: the CSV to load, the diode mode, and the drive set before prepare.
    struct ClipReferenceCase
    {
        const char* file;
        int diodeMode;
        float drive;
        float rampTo; // < 0: no ramp
    };

    // Found by gtest through argument-dependent lookup, so a failing case is named by its file
    // rather than printed as raw struct bytes.
    void PrintTo (const ClipReferenceCase& c, std::ostream* os)
    {
        *os << c.file;
    }

    // The nine fixed combinations of mode 0..2 and drive 0, 0.5 and 1, plus one render in which
    // the drive ramps from 0.2 to 0.9 during playback.
    const ClipReferenceCase kClipReferenceCases[] = {
        { "clip_fs88200_v0_d0.0.csv", 0, 0.0f, -1.0f }, { "clip_fs88200_v0_d0.5.csv", 0, 0.5f, -1.0f },
        { "clip_fs88200_v0_d1.0.csv", 0, 1.0f, -1.0f }, { "clip_fs88200_v1_d0.0.csv", 1, 0.0f, -1.0f },
        { "clip_fs88200_v1_d0.5.csv", 1, 0.5f, -1.0f }, { "clip_fs88200_v1_d1.0.csv", 1, 1.0f, -1.0f },
        { "clip_fs88200_v2_d0.0.csv", 2, 0.0f, -1.0f }, { "clip_fs88200_v2_d0.5.csv", 2, 0.5f, -1.0f },
        { "clip_fs88200_v2_d1.0.csv", 2, 1.0f, -1.0f }, { "clip_fs88200_v0_ramp_d0.2_to_0.9.csv", 0, 0.2f, 0.9f },
    };

    class ClippingStageReference : public ::testing::TestWithParam<ClipReferenceCase>
    {
    };

    TEST_P (ClippingStageReference, MatchesTheReferenceRender)
    {
        const auto& c = GetParam();
        // The CSV lives under the wdf/ data folder; column x is the input and y is the expected
        // output, sample by sample.
        const auto csv = ReferenceCsv::load (ReferenceCsv::dataPath (std::string ("wdf/") + c.file));
        const auto x = csv.floats ("x");
        const auto y = csv.floats ("y");
        // Needs at least 2048 samples, so the check covers more than the start of the render, and
        // one expected value per input.
        ASSERT_GE (x.size(), 2048u) << c.file;
        ASSERT_EQ (x.size(), y.size());

        // Same order as makePreparedStage: the drive is set before prepare so the render starts
        // settled at that drive.
        ClippingStage stage;
        stage.setDrive (c.drive);
        stage.prepare (kReferenceRate);
        stage.setDiodeMode (c.diodeMode);

        // Only the ramp case sets a second drive. It comes after prepare, so the stage glides from
        // drive to rampTo while the loop below runs.
        if (c.rampTo >= 0.0f)
            stage.setDrive (c.rampTo);

        double maxError = 0.0;
        size_t worst = 0;
        size_t differing = 0;

        for (size_t n = 0; n < x.size(); ++n)
        {
            const float out = stage.processSample (x[n]);
            // Both values are widened to double so the subtraction itself adds no float rounding.
            const double error = std::abs (static_cast<double> (out) - static_cast<double> (y[n]));
            // Counts samples that are not bit-identical. This is only reported, never asserted,
            // because the tolerance decides pass or fail.
            differing += out != y[n] ? 1u : 0u;

            // A NaN compares false against everything, so without the isnan check a NaN output
            // would never be recorded. Storing it as infinity makes the final EXPECT_LE fail.
            if (error > maxError || std::isnan (error))
            {
                maxError = std::isnan (error) ? std::numeric_limits<double>::infinity() : error;
                worst = n;
            }
        }

        RecordProperty ("max_abs_error", std::to_string (maxError));
        // Printed on success too, so drift that stays below the tolerance is still visible in the
        // log.
        std::printf ("  %s: max |error| %g (at n = %zu), %zu of %zu samples differ\n", c.file, maxError, worst,
                     differing, x.size());
        EXPECT_LE (maxError, kClipTolerance) << c.file << " worst at n = " << worst;
    }

    // The name generator drops the last four characters (".csv") and turns every non-alphanumeric
    // character into '_', because gtest names allow only letters, digits and underscores. For
    // example, "clip_fs88200_v0_d0.5.csv" becomes "clip_fs88200_v0_d0_5".
    INSTANTIATE_TEST_SUITE_P (ReferenceFiles, ClippingStageReference, ::testing::ValuesIn (kClipReferenceCases),
                              [] (const auto& testInfo)
                              {
                                  std::string name = testInfo.param.file;
                                  name = name.substr (0, name.size() - 4);
                                  std::replace_if (
                                      name.begin(), name.end(),
                                      [] (char ch) { return ! std::isalnum (static_cast<unsigned char> (ch)); }, '_');
                                  return name;
                              });

    // A short test signal like the reference renders' (220 Hz + 3100 Hz).
    std::vector<float> makeSignal (double rate, size_t length)
    {
        constexpr double kTwoPi = 6.283185307179586;
        std::vector<float> signal (length);

        for (size_t n = 0; n < length; ++n)
        {
            const double t = static_cast<double> (n) / rate;
            // The peak stays at or below 0.5 + 0.1 = 0.6.
            signal[n] = static_cast<float> (0.5 * std::sin (kTwoPi * 220.0 * t) + 0.1 * std::sin (kTwoPi * 3100.0 * t));
        }

        return signal;
    }

    // Produces one output per input, in order. The stage keeps its state, so a second call
    // continues where the first one stopped.
    std::vector<float> render (ClippingStage& stage, const std::vector<float>& input)
    {
        std::vector<float> out;
        out.reserve (input.size());
        for (float x : input)
            out.push_back (stage.processSample (x));
        return out;
    }

    // A temporary unique_ptr lives until the end of the full expression, so render
    // (*makePreparedStage (...), signal) uses a stage that is still alive.
    std::unique_ptr<ClippingStage> makePreparedStage (float drive, double rate, int diodeMode)
    {
        auto stage = std::make_unique<ClippingStage>();
        stage->setDrive (drive);
        stage->prepare (rate);
        stage->setDiodeMode (diodeMode);
        return stage;
    }

    //==============================================================================
    // Drive law and its limits: the resistance after preparing with a drive
    // value. 152531.547 is the library's float result for 0.5.
    struct DriveCase
    {
        float drive;
        // The value getLastDrive must report after clamping to 0..1.
        float clampedDrive;
        // The exact float getFeedbackResistance must give. Drive 0 gives 51000 and drive 1 gives
        // 551000; the law is not linear, since a straight line would give 301000 at 0.5, not
        // 152531.547.
        float feedbackOhms;
    };

    void PrintTo (const DriveCase& c, std::ostream* os)
    {
        *os << "drive " << c.drive;
    }

    // Inputs below 0, including -1e30, clamp to 0; inputs above 1, including 1.0001 and 7, clamp
    // to 1.
    const DriveCase kDriveCases[] = {
        { -0.5f, 0.0f, 51000.0f }, { -1.0e30f, 0.0f, 51000.0f }, { 0.0f, 0.0f, 51000.0f },  { 0.5f, 0.5f, 152531.547f },
        { 1.0f, 1.0f, 551000.0f }, { 1.0001f, 1.0f, 551000.0f }, { 7.0f, 1.0f, 551000.0f },
    };

    class ClippingStageDrive : public ::testing::TestWithParam<DriveCase>
    {
    };

    TEST_P (ClippingStageDrive, SetsTheFeedbackResistanceWithinItsLimits)
    {
        const auto& c = GetParam();
        // The drive is set before prepare, so the stage must hold its resistance at once and
        // report no ramp.
        auto stage = makePreparedStage (c.drive, kReferenceRate, 0);

        EXPECT_EQ (stage->getLastDrive(), c.clampedDrive);
        EXPECT_EQ (stage->getFeedbackResistance(), c.feedbackOhms);
        EXPECT_FALSE (stage->isDriveRamping());
    }

    TEST_P (ClippingStageDrive, RampsToTheLimitedValueDuringPlayback)
    {
        const auto& c = GetParam();
        // Start from the opposite end so that every case really ramps.
        auto stage = makePreparedStage (c.clampedDrive < 0.5f ? 1.0f : 0.0f, kReferenceRate, 0);
        stage->setDrive (c.drive);

        // 1764 samples is 20 ms at 88.2 kHz, the full ramp, so afterwards the resistance must
        // equal the clamped target exactly. Each case starts from the far end (a 0.5 target starts
        // from 0), so the ramp really moves.
        for (int n = 0; n < 1764; ++n)
            stage->processSample (0.0f);

        EXPECT_EQ (stage->getFeedbackResistance(), c.feedbackOhms);
    }

    INSTANTIATE_TEST_SUITE_P (Cases, ClippingStageDrive, ::testing::ValuesIn (kDriveCases));

    //==============================================================================
    // 20 ms of oversampled samples: the ramp ends exactly on its last step.
    struct RampCase
    {
        double rate;
        // Equals rate × 0.02: 88200 × 0.02 = 1764, 96000 × 0.02 = 1920, 352800 × 0.02 = 7056.
        int steps;
    };

    void PrintTo (const RampCase& c, std::ostream* os)
    {
        *os << c.rate << " Hz";
    }

    const RampCase kRampCases[] = {
        { 2 * 44100.0, 1764 },
        { 2 * 48000.0, 1920 },
        { 8 * 44100.0, 7056 },
    };

    class ClippingStageRamp : public ::testing::TestWithParam<RampCase>
    {
    };

    TEST_P (ClippingStageRamp, ReachesTheNewDriveAfterTwentyMilliseconds)
    {
        const auto& c = GetParam();
        // Starts settled at drive 0 (51000 Ω) in diode mode 1. The setDrive after prepare begins a
        // ramp toward 551000 Ω.
        auto stage = makePreparedStage (0.0f, c.rate, 1);
        stage->setDrive (1.0f);

        float previous = stage->getFeedbackResistance();
        // Stops one sample short of the end, checking on every step that the resistance never
        // falls.
        for (int n = 0; n < c.steps - 1; ++n)
        {
            stage->processSample (0.0f);
            // Never backwards; the first steps of a long ramp can round to 51 kOhm.
            ASSERT_GE (stage->getFeedbackResistance(), previous) << "step " << n;
            previous = stage->getFeedbackResistance();
        }

        // One step before the end the ramp is still running and the value lies strictly between
        // 500000 and 551000, so the ramp has not finished early.
        EXPECT_TRUE (stage->isDriveRamping());
        EXPECT_GT (stage->getFeedbackResistance(), 500000.0f);
        EXPECT_LT (stage->getFeedbackResistance(), 551000.0f);

        // The last sample lands exactly on 551000 and clears the ramp flag, so the ramp lasts
        // exactly steps samples.
        stage->processSample (0.0f);
        EXPECT_FALSE (stage->isDriveRamping());
        EXPECT_EQ (stage->getFeedbackResistance(), 551000.0f);
    }

    INSTANTIATE_TEST_SUITE_P (Rates, ClippingStageRamp, ::testing::ValuesIn (kRampCases));

    //==============================================================================
    // The impedance chain while the drive ramps 0.2 -> 0.9 at 88.2 kHz: feedback
    // resistance and the resistance the diodes see, as the library computes them.
    TEST (ClippingStage, PropagatesEveryRampStepToTheDiodes)
    {
        struct Step
        {
            // Index of the last processSample call made before the values are read; call 0 means
            // one sample processed.
            int call;
            float feedbackOhms;
            // The resistance the diodes see (getNetworkResistance). In each row it is below the
            // feedback resistance.
            float networkOhms;
        };

        // Calls 0 to 2 each change both values, so every step reaches the diodes, not just the
        // last one. Call 1763 is sample 1764, the end of the ramp, and calls 1764 and 3000 hold
        // the same values afterwards.
        const Step kSteps[] = {
            { 0, 63397.0703f, 40369.7891f },    { 1, 63453.6055f, 40392.7031f },    { 2, 63510.2852f, 40415.6641f },
            { 1762, 443019.781f, 88852.2734f }, { 1763, 443398.875f, 88867.5156f }, { 1764, 443398.875f, 88867.5156f },
            { 3000, 443398.875f, 88867.5156f },
        };

        // Settles at drive 0.2 before the ramp toward 0.9 begins.
        auto stage = makePreparedStage (0.2f, kReferenceRate, 0);
        stage->setDrive (0.9f);

        int call = 0;
        for (const auto& step : kSteps)
        {
            // The counter carries over between rows, so samples are never processed twice. For
            // example, the row for call 1762 brings the total to 1763 samples.
            for (; call <= step.call; ++call)
                stage->processSample (0.0f);

            EXPECT_EQ (stage->getFeedbackResistance(), step.feedbackOhms) << "call " << step.call;
            EXPECT_EQ (stage->getNetworkResistance(), step.networkOhms) << "call " << step.call;
        }
    }

    //==============================================================================
    // Re-sending (about) the present target: within the framework's newer
    // approximate equality nothing restarts, so the ramp ends on time.
    struct ResendCase
    {
        int ulps; // offset from the target 0.5 in units in the last place
        // Whether the re-send starts a new ramp, which leaves the stage still ramping when the
        // original ramp would have ended.
        bool restartsRamp;
    };

    void PrintTo (const ResendCase& c, std::ostream* os)
    {
        *os << "target 0.5 " << (c.ulps < 0 ? "" : "+") << c.ulps << " ulp";
    }

    // Above 0.5 one ulp is 2^-24 ≈ 5.96e-8 and below it is 2^-25 ≈ 2.98e-8. So +2 ulp (1.19e-7)
    // and -3 ulp (8.9e-8) fall outside FLT_EPSILON × 0.5 = 5.96e-8.
    const ResendCase kResendCases[] = {
        { 0, false },  { 1, false }, // 0.5 + 5.96e-8: within FLT_EPSILON * 0.5
        { -1, false }, { -2, false }, // 0.5 - 5.96e-8 (ulps are half as large below 0.5)
        { 2, true },   { -3, true },  { 100, true },
    };

    // Steps the value |ulps| times with nextafter toward -1 or 2; from 0.5 these bounds are never
    // reached. For example, offsetByUlps (0.5f, -2) gives 0.5 - 2 × 2^-25.
    float offsetByUlps (float value, int ulps)
    {
        const float towards = ulps < 0 ? -1.0f : 2.0f;
        for (int k = 0; k < std::abs (ulps); ++k)
            value = std::nextafter (value, towards);
        return value;
    }

    class ClippingStageResend : public ::testing::TestWithParam<ResendCase>
    {
    };

    TEST_P (ClippingStageResend, StartsANewRampOnlyForADifferentTarget)
    {
        const auto& c = GetParam();
        constexpr int kRampSteps = 1764;
        constexpr int kBeforeResend = 100;

        // Ramps from 0 toward 0.5 and re-sends the target after 100 samples. If the ramp restarted
        // there, it would run until sample 1864, so at sample 1764 it would still be ramping.
        auto stage = makePreparedStage (0.0f, kReferenceRate, 0);
        stage->setDrive (0.5f);

        for (int n = 0; n < kBeforeResend; ++n)
            stage->processSample (0.0f);

        stage->setDrive (offsetByUlps (0.5f, c.ulps));

        for (int n = kBeforeResend; n < kRampSteps; ++n)
            stage->processSample (0.0f);

        EXPECT_EQ (stage->isDriveRamping(), c.restartsRamp);
        if (! c.restartsRamp)
        {
            // The same resistance the drive table gives for 0.5, so the ramp that was not
            // restarted ended exactly on target.
            EXPECT_EQ (stage->getFeedbackResistance(), 152531.547f);
        }
    }

    INSTANTIATE_TEST_SUITE_P (Cases, ClippingStageResend, ::testing::ValuesIn (kResendCases));

    //==============================================================================
    // Silence in, silence out: the warm-up and the preparation leave every
    // state at exactly zero, also after the stage has been playing.
    struct SilenceCase
    {
        double rate;
        int diodeMode;
        float drive;
    };

    void PrintTo (const SilenceCase& c, std::ostream* os)
    {
        *os << c.rate << " Hz, diode mode " << c.diodeMode << ", drive " << c.drive;
    }

    // Covers each diode mode, rates from 88.2 kHz to 384 kHz, and a drive of 0.73 that no other
    // case uses.
    const SilenceCase kSilenceCases[] = {
        { 88200.0, 0, 0.0f },
        { 88200.0, 1, 0.5f },
        { 176400.0, 2, 1.0f },
        { 384000.0, 0, 0.73f },
    };

    class ClippingStageSilence : public ::testing::TestWithParam<SilenceCase>
    {
    };

    TEST_P (ClippingStageSilence, GivesExactZeroAfterPrepare)
    {
        const auto& c = GetParam();
        auto stage = makePreparedStage (c.drive, c.rate, c.diodeMode);
        const std::vector<float> silence (4096, 0.0f);

        // Exact equality, so any offset or leftover tiny value in the states fails.
        for (float y : render (*stage, silence))
            ASSERT_EQ (y, 0.0f);

        // Play something, then prepare again: the states are cleared.
        render (*stage, makeSignal (c.rate, 2048));
        // A second prepare must clear what the played signal left in the states.
        stage->prepare (c.rate);

        for (float y : render (*stage, silence))
            ASSERT_EQ (y, 0.0f);
    }

    INSTANTIATE_TEST_SUITE_P (Cases, ClippingStageSilence, ::testing::ValuesIn (kSilenceCases));

    //==============================================================================
    // Diode modes: a value outside 0..2 keeps the mode the stage has, and a
    // new stage starts with "Vintage".
    struct DiodeModeCase
    {
        int first; // -1: none applied
        int second;
        // The mode the stage must end in. It is checked by rendering the same signal, since no
        // getter is used.
        int expectedDiodeMode;
    };

    void PrintTo (const DiodeModeCase& c, std::ostream* os)
    {
        *os << "modes " << c.first << " then " << c.second;
    }

    // Out-of-range values (-1, 3, 42) keep the previous mode, and -1 as first applies nothing, so
    // the default 0 remains; {1, 2, 2} shows a valid second value still wins.
    const DiodeModeCase kDiodeModeCases[] = {
        { -1, -1, 0 }, { -1, 3, 0 }, { 1, 3, 1 }, { 2, -1, 2 }, { 1, 42, 1 }, { 1, 2, 2 },
    };

    class ClippingStageDiodeMode : public ::testing::TestWithParam<DiodeModeCase>
    {
    };

    TEST_P (ClippingStageDiodeMode, KeepsTheDiodeModeForInvalidValues)
    {
        const auto& c = GetParam();
        const auto signal = makeSignal (kReferenceRate, 2048);

        ClippingStage stage;
        // Same order as makePreparedStage, so only the setDiodeMode calls differ from the
        // reference stage.
        stage.setDrive (0.6f);
        stage.prepare (kReferenceRate);
        if (c.first >= 0)
            stage.setDiodeMode (c.first);
        stage.setDiodeMode (c.second);

        auto expected = makePreparedStage (0.6f, kReferenceRate, c.expectedDiodeMode);
        // Identical output samples show both stages run the same mode.
        EXPECT_EQ (render (stage, signal), render (*expected, signal));
    }

    INSTANTIATE_TEST_SUITE_P (Cases, ClippingStageDiodeMode, ::testing::ValuesIn (kDiodeModeCases));

    // Without audible differences between the modes, the diode-mode test above would also pass if
    // setDiodeMode did nothing.
    TEST (ClippingStage, DiodeModesSoundDifferent)
    {
        const auto signal = makeSignal (kReferenceRate, 2048);
        const auto vintage = render (*makePreparedStage (0.6f, kReferenceRate, 0), signal);
        const auto modern = render (*makePreparedStage (0.6f, kReferenceRate, 1), signal);
        const auto open = render (*makePreparedStage (0.6f, kReferenceRate, 2), signal);

        EXPECT_NE (vintage, modern);
        EXPECT_NE (vintage, open);
        EXPECT_NE (modern, open);
    }

    //==============================================================================
    // Non-finite input: the model has no guard, so a NaN or an infinity
    // poisons the filter states and the capacitor for good; only prepare()
    // brings the stage back.
    class ClippingStageNonFinite : public ::testing::TestWithParam<float>
    {
    };

    TEST_P (ClippingStageNonFinite, StaysPoisonedUntilPrepared)
    {
        // Plays a signal first so the states hold non-zero values before the non-finite sample
        // arrives.
        auto stage = makePreparedStage (0.5f, kReferenceRate, 1);
        const auto signal = makeSignal (kReferenceRate, 1024);

        render (*stage, signal);
        stage->processSample (GetParam());

        // Even after 20000 silent samples (about 0.23 s at 88.2 kHz) the output is NaN, for
        // infinite inputs as well.
        const auto after = render (*stage, std::vector<float> (20000, 0.0f));
        EXPECT_TRUE (std::isnan (after.back()));

        stage->prepare (kReferenceRate);
        const auto recovered = render (*stage, signal);
        const auto fresh = render (*makePreparedStage (0.5f, kReferenceRate, 1), signal);
        // After prepare the output is bit-identical to a new stage, so prepare clears every
        // poisoned value.
        EXPECT_EQ (recovered, fresh);
    }

    // One quiet NaN and both signed infinities.
    INSTANTIATE_TEST_SUITE_P (Inputs, ClippingStageNonFinite,
                              ::testing::Values (std::numeric_limits<float>::quiet_NaN(),
                                                 std::numeric_limits<float>::infinity(),
                                                 -std::numeric_limits<float>::infinity()));
}
