// Fuzzes the text of presets.xml: the reader, applying what it read, and the
// first write over such a file. Beyond the sanitizers it checks that what the
// writer makes of the presets reads back as the same presets and is the
// framework's own text for them, that the quick reader of that text reads
// what the framework reads, that applying them keeps every parameter in
// range, that the reader takes the first root and tells when more than white
// space and comments follows it, and that a write changes only what it was
// asked to: a readable file keeps every other preset, an unreadable one gives
// way to the writing instance's list, and whatever a write drops of the old
// file is kept aside byte for byte.

#include "FuzzSupport.h"

#include "engine/PresetsFile.h"
#include "engine/PresetsFileText.h"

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
        const auto text = PresetsFile::toText (presets);
        const auto reread = PresetsFile::parse (text);

        if (! reread.has_value() || reread->textAfterRoot || ! samePresets (reread->presets, presets))
            fuzz::fail ("written presets do not read back the same");

        if (text != PresetsFile::toXml (presets).toString())
            fuzz::fail ("the text differs from the framework's");
    }

    // Bytes that the quick reader takes are read the same by the framework.
    void checkQuickReading (const uint8_t* data, size_t size)
    {
        const auto quick = PresetsFileText::read (reinterpret_cast<const char*> (data), size);

        if (! quick.has_value())
            return;

        const auto root =
            juce::parseXML (juce::String::fromUTF8 (reinterpret_cast<const char*> (data), static_cast<int> (size)));
        const auto framework = root != nullptr ? PresetsFile::fromXml (*root) : std::nullopt;

        if (! framework.has_value() || ! samePresets (*quick, *framework))
            fuzz::fail ("the quick reader reads otherwise than the framework");
    }

    std::optional<PresetsFile::Parsed> parseWithSuffix (const uint8_t* data, size_t size, const char* suffix)
    {
        std::vector<uint8_t> bytes (data, data + size);
        bytes.insert (bytes.end(), suffix, suffix + std::strlen (suffix));
        return PresetsFile::parse (bytes.data(), bytes.size());
    }

    // After a whole document, an element is told as text after the root and
    // changes nothing of what is read; a comment is not told. (Skipped where
    // the framework would not see the added bytes: after a zero byte, or in
    // a UTF-16 text; and after a text that is not whole, where the added
    // bytes might close an open comment or the root's own end tag.)
    void checkFirstRoot (const uint8_t* data, size_t size, const PresetsFile::Parsed& parsed)
    {
        if (parsed.textAfterRoot || std::memchr (data, 0, size) != nullptr
            || (size >= 2
                && (juce::CharPointer_UTF16::isByteOrderMarkBigEndian (data)
                    || juce::CharPointer_UTF16::isByteOrderMarkLittleEndian (data))))
            return;

        const auto withElement = parseWithSuffix (data, size, "<Preset name=\"after\"/>");

        if (! withElement.has_value() || ! withElement->textAfterRoot
            || ! samePresets (withElement->presets, parsed.presets))
            fuzz::fail ("an element after the root is not told, or changes what is read");

        const auto withComment = parseWithSuffix (data, size, "\r\n<!-- after -->\r\n");

        if (! withComment.has_value() || withComment->textAfterRoot
            || ! samePresets (withComment->presets, parsed.presets))
            fuzz::fail ("a comment after the root changes what is read");
    }

    // The first write over the file, with a save and a delete: a readable
    // file keeps every other preset as it was, an unreadable one gives way to
    // the instance's list; what the write drops is kept aside whole.
    void checkWriteOver (const uint8_t* data, size_t size, const std::optional<PresetsFile::Parsed>& parsed)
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
        const Presets instanceList { *save.after };

        auto expected = instanceList;

        if (parsed.has_value())
        {
            expected = parsed->presets;
            PresetsFile::apply (expected, save);
            PresetsFile::apply (expected, deletion);
        }

        const auto result = PresetsFile (file).write ({ save, deletion }, { instanceList.begin(), instanceList.end() });

        if (result.outcome != PresetsFile::WriteResult::Outcome::written)
            fuzz::fail ("the write failed");

        if (! samePresets (PresetsFile (file).read(), expected))
            fuzz::fail ("the write changed more than it was asked to");

        const bool dropsBytes = size > 0 && (! parsed.has_value() || parsed->textAfterRoot);
        const auto aside = folder.getChildFile ("presets.xml.unreadable");

        if (dropsBytes)
        {
            juce::MemoryBlock kept;

            if (result.keptAside != aside || ! aside.loadFileAsData (kept) || kept != juce::MemoryBlock (data, size))
                fuzz::fail ("what the write dropped was not kept aside whole");
        }
        else if (aside.exists() || result.keptAside != juce::File())
        {
            fuzz::fail ("a copy was kept aside for nothing");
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
    checkQuickReading (data, size);
    const auto parsed = PresetsFile::parse (data, size);

    if (parsed.has_value())
    {
        checkRoundTrip (parsed->presets);
        checkFirstRoot (data, size, *parsed);

        for (const auto& preset : parsed->presets)
        {
            processor.presetManager.applyPreset (preset);
            fuzz::checkParameters (processor);
        }
    }

    checkWriteOver (data, size, parsed);
    return 0;
}
