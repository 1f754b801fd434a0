#pragma once

// Where the help and about panels put their cards and children when they
// cover a window of each of the editor's three sizes: the panels' own tests
// and the editor's gear-menu tests both hold them to it.

#include "OverlayTestSupport.h"

namespace overlay_tests
{
    struct HelpGeometry
    {
        WindowSize size;
        juce::Rectangle<int> card, close, viewport;
        int textWidth;
    };

    // Small, Medium, Large.
    inline const HelpGeometry kHelpGeometry[] = {
        { kSmall, { 10, 10, 280, 500 }, { 210, 18, 70, 24 }, { 20, 58, 260, 440 }, 252 },
        { kMedium, { 10, 130, 430, 520 }, { 360, 138, 70, 24 }, { 20, 178, 410, 460 }, 402 },
        { kLarge, { 80, 260, 440, 520 }, { 440, 268, 70, 24 }, { 90, 308, 420, 460 }, 412 },
    };

    struct AboutGeometry
    {
        WindowSize size;
        juce::Rectangle<int> card, close, text;
    };

    inline const AboutGeometry kAboutGeometry[] = {
        { kSmall, { 10, 40, 280, 440 }, { 210, 48, 70, 24 }, { 26, 88, 248, 350 } },
        { kMedium, { 15, 170, 420, 440 }, { 355, 178, 70, 24 }, { 31, 218, 388, 350 } },
        { kLarge, { 90, 300, 420, 440 }, { 430, 308, 70, 24 }, { 106, 348, 388, 350 } },
    };
}
