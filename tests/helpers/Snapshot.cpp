/*
 * Renders components to images and checks them against PNG references in the test data's snapshots
 * folder. compare walks two images of one size pixel by pixel, counting pixels whose largest
 * channel difference exceeds a tolerance and painting a difference image. matchesReference ties
 * this together: it loads the reference, checks the size, compares, and on a failure writes the
 * actual image (and, for a pixel mismatch, the difference image) into the build's snapshot output
 * folder. With the update variable set, it writes the reference instead of comparing.
 */
#include "Snapshot.h"

#include "tools/screenshot/ComponentPicture.h"

#include <cstdlib>

namespace testing_helpers::snapshot
{
    namespace
    {
        juce::File referenceFile (const juce::String& name)
        {
            return juce::File (TARNHOWL_TEST_DATA_DIR).getChildFile ("snapshots").getChildFile (name + ".png");
        }

        juce::File outputFile (const juce::String& name, const juce::String& kind)
        {
            return juce::File (TARNHOWL_SNAPSHOT_OUTPUT_DIR).getChildFile (name + "." + kind + ".png");
        }

        bool updating()
        {
            const char* flag = std::getenv ("TARNHOWL_UPDATE_SNAPSHOTS");
            // Only the exact value "1" turns updating on; any other value, "true" included,
            // compares as usual.
            return flag != nullptr && juce::String (flag) == "1";
        }

        int channelDifference (juce::Colour a, juce::Colour b)
        {
            // The largest of the four channel differences, alpha included: (10,20,30,255) against
            // (12,20,25,255) gives 5.
            return std::max ({ std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                               std::abs (a.getBlue() - b.getBlue()), std::abs (a.getAlpha() - b.getAlpha()) });
        }
    }

    juce::Image render (juce::Component& component)
    {
        return tarnhowl::renderComponent (component);
    }

    Comparison compare (const juce::Image& actual, const juce::Image& expected, int channelTolerance)
    {
        Comparison result;
        result.sameSize = actual.getBounds() == expected.getBounds();

        // With differing sizes the counts stay zero and the difference image stays null, so
        // callers must check sameSize first.
        if (! result.sameSize)
            return result;

        // A cleared ARGB image the size of the actual one; every pixel is overwritten below.
        result.difference = juce::Image (juce::Image::ARGB, actual.getWidth(), actual.getHeight(), true);

        for (int y = 0; y < actual.getHeight(); ++y)
        {
            for (int x = 0; x < actual.getWidth(); ++x)
            {
                const auto a = actual.getPixelAt (x, y);
                const auto e = expected.getPixelAt (x, y);
                const int d = channelDifference (a, e);
                result.largestDifference = std::max (result.largestDifference, d);

                // With the default tolerance of 8, a channel difference of 8 still counts as equal
                // and 9 counts as differing.
                if (d > channelTolerance)
                {
                    ++result.differingPixels;
                    result.difference.setPixelAt (x, y, juce::Colours::red);
                }
                else
                {
                    // Matching pixels show the reference at 35% brightness and fully opaque, so
                    // the red pixels stand out.
                    result.difference.setPixelAt (x, y, e.withMultipliedBrightness (0.35f).withAlpha (1.0f));
                }
            }
        }

        // A 100 x 50 image with 12 red pixels gives 12 / 5000 = 0.0024, above the default fraction
        // of 0.002, so matchesReference fails on it.
        result.differingShare =
            static_cast<double> (result.differingPixels) / static_cast<double> (actual.getWidth() * actual.getHeight());
        return result;
    }

    bool writePng (const juce::Image& image, const juce::File& file)
    {
        return tarnhowl::writePng (image, file);
    }

    ::testing::AssertionResult matchesReference (const juce::Image& actual, const juce::String& name,
                                                 Tolerance tolerance)
    {
        const auto reference = referenceFile (name);

        if (updating())
        {
            // Update mode returns before any reference is loaded, so it passes even when no
            // reference existed, failing only if the PNG cannot be written.
            if (! writePng (actual, reference))
                return ::testing::AssertionFailure() << "cannot write " << reference.getFullPathName();

            return ::testing::AssertionSuccess() << "updated " << reference.getFullPathName();
        }

        // Written only on a mismatch: the build folder's snapshots/ is shared
        // by every test program run from that build.
        const auto expected = juce::ImageFileFormat::loadFrom (reference).convertedToFormat (juce::Image::ARGB);

        // A missing or undecodable reference fails with the actual image saved, so it can be
        // inspected or copied in as the new reference.
        if (! expected.isValid())
        {
            writePng (actual, outputFile (name, "actual"));
            return ::testing::AssertionFailure()
                   << "no reference " << reference.getFullPathName()
                   << " (run with TARNHOWL_UPDATE_SNAPSHOTS=1 to make it); actual image in "
                   << outputFile (name, "actual").getFullPathName();
        }

        // Sizes are checked here so the message can name both; compare would only report sameSize
        // as false.
        if (actual.getBounds() != expected.getBounds())
        {
            writePng (actual, outputFile (name, "actual"));
            return ::testing::AssertionFailure()
                   << name << ": size " << actual.getWidth() << " x " << actual.getHeight() << ", reference "
                   << expected.getWidth() << " x " << expected.getHeight() << "; actual image in "
                   << outputFile (name, "actual").getFullPathName();
        }

        const auto result = compare (actual, expected, tolerance.channel);

        // The share, not the count, is tested, so one tolerance serves images of any size; a share
        // equal to the fraction still passes.
        if (result.differingShare > tolerance.fraction)
        {
            writePng (actual, outputFile (name, "actual"));
            writePng (result.difference, outputFile (name, "diff"));
            return ::testing::AssertionFailure()
                   << name << ": " << result.differingPixels << " pixels differ by more than " << tolerance.channel
                   << " (largest " << result.largestDifference << "); see "
                   << outputFile (name, "actual").getFullPathName() << " and "
                   << outputFile (name, "diff").getFullPathName();
        }

        // A pass deletes any actual image left by an earlier failing run of this snapshot.
        outputFile (name, "actual").deleteFile();
        return ::testing::AssertionSuccess();
    }
}
