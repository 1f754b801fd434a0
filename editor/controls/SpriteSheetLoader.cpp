#include "SpriteSheetLoader.h"

#include <atomic>
#include <system_error>
#include <thread>

namespace
{
    constexpr int kMaxThreads = 8;
}

void SpriteSheetLoader::addFolder (SpriteSheet& sheet, const juce::File& folder)
{
    sheet.frames.clear();
    entries.push_back ({ &sheet, SpriteSheet::frameFilesIn (folder) });
}

void SpriteSheetLoader::addPicture (SpriteSheet& sheet, const juce::File& file)
{
    sheet.frames.clear();
    entries.push_back ({ &sheet, { file } });
}

int SpriteSheetLoader::defaultThreadCount()
{
    const auto cores = static_cast<int> (std::thread::hardware_concurrency());
    return juce::jlimit (1, kMaxThreads, cores);
}

void SpriteSheetLoader::run (int numThreads)
{
    std::vector<const juce::File*> files;

    for (const auto& entry : entries)
        for (const auto& file : entry.files)
            files.push_back (&file);

    std::vector<juce::Image> decoded (files.size());
    std::atomic<size_t> next { 0 };

    // Each thread takes the next file still to do, so a slow picture holds up
    // only its own thread. Every slot is written by exactly one thread. A
    // decoding that fails in any way skips the picture like one that does not
    // decode: nothing may escape a worker thread.
    const auto decodeRemaining = [&files, &decoded, &next]
    {
        for (auto i = next.fetch_add (1); i < files.size(); i = next.fetch_add (1))
        {
            try
            {
                decoded[i] = juce::ImageFileFormat::loadFrom (*files[i]);
            }
            catch (...)
            {
                decoded[i] = {};
            }
        }
    };

    std::vector<std::thread> helpers;
    const auto numHelpers = static_cast<size_t> (juce::jlimit (0, kMaxThreads - 1, numThreads - 1));
    helpers.reserve (numHelpers);

    for (size_t i = 0; i < numHelpers && i + 1 < files.size(); ++i)
    {
        try
        {
            helpers.emplace_back (decodeRemaining);
        }
        catch (const std::system_error&)
        {
            break; // no more threads to be had: the others, and this one, do the rest
        }
    }

    decodeRemaining();

    for (auto& helper : helpers)
        helper.join();

    size_t slot = 0;

    for (auto& entry : entries)
    {
        entry.sheet->frames.reserve (entry.files.size());

        for (size_t i = 0; i < entry.files.size(); ++i, ++slot)
            if (decoded[slot].isValid())
                entry.sheet->frames.push_back (std::move (decoded[slot]));
    }

    entries.clear();
}
