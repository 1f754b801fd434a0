#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

namespace testing_helpers::snapshot
{
    // What a player would see of a component: it and its children rendered
    // into an image of its own size (no display needed).
    juce::Image render (juce::Component& component);

    struct Tolerance
    {
        int channel = 8; // largest difference of one colour channel that still counts as equal
        double fraction = 0.002; // share of pixels that may differ by more
    };

    // How two images of one size differ: the pixels whose largest channel
    // difference exceeds the tolerance are red in the difference image.
    struct Comparison
    {
        bool sameSize = false;
        int differingPixels = 0;
        int largestDifference = 0;
        double differingShare = 0.0;
        juce::Image difference;
    };

    Comparison compare (const juce::Image& actual, const juce::Image& expected, int channelTolerance);

    // Compares an image with the reference tests/data/snapshots/<name>.png.
    // On a mismatch it writes <name>.actual.png and <name>.diff.png (changed
    // pixels in red over a dimmed copy of the reference) into the build
    // folder's snapshots/. With TARNHOWL_UPDATE_SNAPSHOTS=1 in the environment
    // it writes the reference instead, and passes.
    ::testing::AssertionResult matchesReference (const juce::Image& actual, const juce::String& name,
                                                 Tolerance tolerance = {});

    // Writes an image as PNG (creating its folder); false when it cannot.
    bool writePng (const juce::Image& image, const juce::File& file);
}
