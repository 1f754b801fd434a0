#include "SpriteSheet.h"

#include <algorithm>

namespace
{
    const juce::String kFramePrefix { "frame_" };
    const juce::String kPicturePattern { "*.png" };
}

std::vector<juce::File> SpriteSheet::frameFilesIn (const juce::File& folder)
{
    std::vector<juce::File> files;

    if (! folder.isDirectory())
        return files;

    // JUCE matches wildcards case-sensitively on Linux, so the pattern is
    // applied here, ignoring case as it does on the other systems: the art
    // may arrive as FRAME_07.PNG.
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "*"))
    {
        const auto name = file.getFileName();

        if (name.matchesWildcard (kPicturePattern, true) && name.startsWithIgnoreCase (kFramePrefix))
            files.push_back (file);
    }

    // Plain code-point order of the whole name: the art numbers its frames
    // with a fixed width of digits, so no natural number order is needed.
    std::sort (files.begin(), files.end(),
               [] (const juce::File& a, const juce::File& b) { return a.getFileName() < b.getFileName(); });
    return files;
}

void SpriteSheet::loadFromDirectory (const juce::File& folder)
{
    frames.clear();

    const auto files = frameFilesIn (folder);
    frames.reserve (files.size());

    for (const auto& file : files)
    {
        auto image = juce::ImageFileFormat::loadFrom (file);

        if (image.isValid())
            frames.push_back (std::move (image));
    }
}
