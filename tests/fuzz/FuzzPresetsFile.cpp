// Fuzzes the text of presets.xml: the reader, applying what it read, and the
// first write over such a file. Beyond the sanitizers it checks that what the
// writer makes of the presets reads back as the same presets, that applying
// them keeps every parameter in range, and that a write keeps an unreadable
// file aside byte for byte.

#include "FuzzSupport.h"

#include "engine/PresetsFile.h"

#include <cstdint>

namespace
{
    fuzz::Environment* environment = nullptr;

    void checkRoundTrip (const std::vector<PresetManager::Preset>& presets)
    {
        const auto reread = PresetsFile::parse (PresetsFile::toXml (presets).toString());

        if (! reread.has_value() || reread->size() != presets.size())
            fuzz::fail ("written presets do not read back");

        for (size_t i = 0; i < presets.size(); ++i)
            if ((*reread)[i].name != presets[i].name || (*reread)[i].values != presets[i].values)
                fuzz::fail ("a preset reads back changed:", presets[i].name);
    }

    // The first write over the file: an unreadable one is kept aside whole,
    // and the result holds our preset.
    void checkWriteOver (const uint8_t* data, size_t size, bool readable)
    {
        const auto folder =
            juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("FuzzPresets");
        folder.deleteRecursively();
        folder.createDirectory();
        const auto file = folder.getChildFile ("presets.xml");

        if (! file.replaceWithData (data, size))
            fuzz::fail ("cannot set up the presets file");

        PresetManager::Preset mine;
        mine.name = "Fuzz";
        mine.values[ParamIDs::drive] = 0.5f;
        PresetsFile (file).write ({ mine }, { "Gone" });

        const auto written = PresetsFile (file).read();

        if (written.empty() || written.front().name != "Fuzz")
            fuzz::fail ("the write lost our own preset");

        if (! readable && size > 0)
        {
            juce::MemoryBlock aside;

            if (! folder.getChildFile ("presets.xml.unreadable").loadFileAsData (aside)
                || aside != juce::MemoryBlock (data, size))
                fuzz::fail ("an unreadable file was not kept aside whole");
        }

        folder.deleteRecursively();
    }
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    static fuzz::Environment shared;
    environment = &shared;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& processor = *environment->processor;
    const auto parsed = PresetsFile::parse (data, size);

    if (parsed.has_value())
    {
        checkRoundTrip (*parsed);

        for (const auto& preset : *parsed)
        {
            processor.presetManager.applyPreset (preset);
            fuzz::checkParameters (processor);
        }
    }

    checkWriteOver (data, size, parsed.has_value());
    return 0;
}
