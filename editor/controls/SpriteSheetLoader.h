#pragma once

#include "SpriteSheet.h"

#include <vector>

// Fills several sheets at once, for the editor's constructor. Each sheet gets
// the same files in the same order as SpriteSheet::loadFromDirectory gives
// it, and the same frames; only the decoding is spread over a few threads
// while the caller waits, because the pedal's hundred-odd pictures decoded
// one after another take longer than opening a window may.
class SpriteSheetLoader
{
public:
    // Empties the sheet now and lists its folder's frame files.
    void addFolder (SpriteSheet& sheet, const juce::File& folder);

    // Empties the sheet now; it receives the picture if the file decodes.
    void addPicture (SpriteSheet& sheet, const juce::File& file);

    // Decodes every listed file on up to numThreads threads, the calling one
    // among them, and returns when all are done, with each sheet holding its
    // valid pictures in order. Nothing is kept afterwards.
    void run (int numThreads);

    // One thread per core, at most eight.
    static int defaultThreadCount();

private:
    struct Entry
    {
        SpriteSheet* sheet;
        std::vector<juce::File> files;
    };

    std::vector<Entry> entries;
};
