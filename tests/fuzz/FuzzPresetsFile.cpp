// Fuzzes the text of presets.xml: the reader, applying what it read, and the
// first write over such a file. Beyond the sanitizers it checks that what the
// writer makes of the presets reads back as the same presets, that applying
// them keeps every parameter in range, that a readable file is one whole
// document (another element after it makes it unreadable, a comment does
// not), and that a write changes only what it was asked to: a readable file
// keeps every other preset, an unreadable one is kept aside byte for byte.

#include "FuzzSupport.h"

#include "engine/PresetsFile.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace
{
    fuzz::Environment* environment = nullptr;

    using Presets = std::vector<PresetRecord>;

    bool samePresets (const Presets& a, const Presets& b)
    {
        if (a.size() != b.size())
            return false;

        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].name != b[i].name || a[i].values != b[i].values)
                return false;

        return true;
    }

    void checkRoundTrip (const Presets& presets)
    {
        const auto reread = PresetsFile::parse (PresetsFile::toText (presets));

        if (! reread.has_value() || ! samePresets (*reread, presets))
            fuzz::fail ("written presets do not read back the same");
    }

    std::optional<Presets> parseWithSuffix (const uint8_t* data, size_t size, const char* suffix)
    {
        std::vector<uint8_t> bytes (data, data + size);
        bytes.insert (bytes.end(), suffix, suffix + std::strlen (suffix));
        return PresetsFile::parse (bytes.data(), bytes.size());
    }

    // Only white space and comments may follow the root. (Skipped where the
    // framework would not see the added bytes: after a zero byte, or in a
    // UTF-16 text.)
    void checkWholeDocument (const uint8_t* data, size_t size, const Presets& presets)
    {
        if (std::memchr (data, 0, size) != nullptr
            || (size >= 2
                && (juce::CharPointer_UTF16::isByteOrderMarkBigEndian (data)
                    || juce::CharPointer_UTF16::isByteOrderMarkLittleEndian (data))))
            return;

        if (parseWithSuffix (data, size, "<Preset name=\"after\"/>").has_value())
            fuzz::fail ("an element after the root is accepted");

        const auto withComment = parseWithSuffix (data, size, "\r\n<!-- after -->\r\n");

        if (! withComment.has_value() || ! samePresets (*withComment, presets))
            fuzz::fail ("a comment after the root changes what is read");
    }

    // The first write over the file, with a save and a delete: a readable
    // file keeps every other preset as it was, an unreadable one is kept
    // aside whole.
    void checkWriteOver (const uint8_t* data, size_t size, const std::optional<Presets>& parsed)
    {
        const auto folder =
            juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("FuzzPresets");
        folder.deleteRecursively();
        folder.createDirectory();
        const auto file = folder.getChildFile ("presets.xml");

        if (! file.replaceWithData (data, size))
            fuzz::fail ("cannot set up the presets file");

        PresetsFile::Change save, deletion;
        save.after = PresetRecord {};
        save.after->name = "Fuzz";
        save.after->values[ParamIDs::drive] = 0.5f;
        deletion.before = PresetRecord {};
        deletion.before->name = "Gone";

        auto expected = parsed.value_or (Presets {});
        PresetsFile::apply (expected, save);
        PresetsFile::apply (expected, deletion);

        if (! PresetsFile (file).write ({ save, deletion }))
            fuzz::fail ("the write failed");

        if (! samePresets (PresetsFile (file).read(), expected))
            fuzz::fail ("the write changed more than it was asked to");

        if (! parsed.has_value() && size > 0)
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
        checkWholeDocument (data, size, *parsed);

        for (const auto& preset : *parsed)
        {
            processor.presetManager.applyPreset (preset);
            fuzz::checkParameters (processor);
        }
    }

    checkWriteOver (data, size, parsed);
    return 0;
}
