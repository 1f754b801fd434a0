#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// The frames of one picture set (a knob's positions, a switch's off and on
// pictures, or the baseplate alone), decoded from a folder of PNG files.
class SpriteSheet
{
public:
    // Replaces the frames with those of the folder: its files named
    // "frame_*.png" (any case), in plain string order of their names, each
    // decoded; a file that does not decode is skipped. A missing folder, or
    // one without such files, leaves the sheet empty.
    void loadFromDirectory (const juce::File& folder);

    // The files that loadFromDirectory decodes, in its order. Empty when the
    // folder is not a directory (a link to one counts).
    static std::vector<juce::File> frameFilesIn (const juce::File& folder);

    std::vector<juce::Image> frames;
};
