#include "engine/dsp/ClippingStage.h"
#include "helpers/ReferenceCsv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace
{
    constexpr double kReferenceRate = 88200.0;
    constexpr double kClipTolerance = 1.0e-4;

    struct ClipReferenceCase
    {
        const char* file;
        int voice;
        float drive;
        float rampTo; // < 0: no ramp
    };

    const ClipReferenceCase kClipReferenceCases[] = {
        { "clip_fs88200_v0_d0.0.csv", 0, 0.0f, -1.0f },
        { "clip_fs88200_v0_d0.5.csv", 0, 0.5f, -1.0f },
        { "clip_fs88200_v0_d1.0.csv", 0, 1.0f, -1.0f },
        { "clip_fs88200_v1_d0.0.csv", 1, 0.0f, -1.0f },
        { "clip_fs88200_v1_d0.5.csv", 1, 0.5f, -1.0f },
        { "clip_fs88200_v1_d1.0.csv", 1, 1.0f, -1.0f },
        { "clip_fs88200_v2_d0.0.csv", 2, 0.0f, -1.0f },
        { "clip_fs88200_v2_d0.5.csv", 2, 0.5f, -1.0f },
        { "clip_fs88200_v2_d1.0.csv", 2, 1.0f, -1.0f },
        { "clip_fs88200_v0_ramp_d0.2_to_0.9.csv", 0, 0.2f, 0.9f },
    };

    class ClippingStageReference : public ::testing::TestWithParam<ClipReferenceCase> {};

    TEST_P (ClippingStageReference, MatchesTheReferenceRender)
    {
        const auto& c = GetParam();
        const auto csv = ReferenceCsv::load (ReferenceCsv::dataPath (std::string ("wdf/") + c.file));
        const auto x = csv.floats ("x");
        const auto y = csv.floats ("y");
        ASSERT_GE (x.size(), 2048u) << c.file;
        ASSERT_EQ (x.size(), y.size());

        ClippingStage stage;
        stage.setDrive (c.drive);
        stage.prepare (kReferenceRate);
        stage.setDiodeMode (c.voice);

        if (c.rampTo >= 0.0f)
            stage.setDrive (c.rampTo);

        double maxError = 0.0;
        size_t worst = 0;
        size_t differing = 0;

        for (size_t n = 0; n < x.size(); ++n)
        {
            const float out = stage.processSample (x[n]);
            const double error = std::abs (static_cast<double> (out) - static_cast<double> (y[n]));
            differing += out != y[n] ? 1u : 0u;

            if (error > maxError || std::isnan (error))
            {
                maxError = std::isnan (error) ? std::numeric_limits<double>::infinity() : error;
                worst = n;
            }
        }

        RecordProperty ("max_abs_error", std::to_string (maxError));
        std::printf ("  %s: max |error| %g (at n = %zu), %zu of %zu samples differ\n",
                     c.file, maxError, worst, differing, x.size());
        EXPECT_LE (maxError, kClipTolerance) << c.file << " worst at n = " << worst;
    }

    INSTANTIATE_TEST_SUITE_P (ReferenceFiles, ClippingStageReference, ::testing::ValuesIn (kClipReferenceCases),
                              [] (const auto& testInfo)
                              {
                                  std::string name = testInfo.param.file;
                                  name = name.substr (0, name.size() - 4);
                                  std::replace_if (name.begin(), name.end(), [] (char ch) { return ! std::isalnum (static_cast<unsigned char> (ch)); }, '_');
                                  return name;
                              });
}
