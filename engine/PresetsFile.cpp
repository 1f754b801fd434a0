#include "PresetsFile.h"

#include "UntrustedXml.h"

#include <cmath>
#include <utility>

namespace
{
    const juce::String kRootTag { "Presets" };
    const juce::String kPresetTag { "Preset" };
    const juce::String kParamTag { "Param" };
    const juce::String kNameAttribute { "name" };
    const juce::String kIdAttribute { "id" };
    const juce::String kValueAttribute { "value" };

    // Reads a "value" like the framework does, except that "nan" counts as
    // text that is not a number: a NaN would pass the parameters' range
    // limiting and reach the audio thread.
    float readValue (const juce::XmlElement& param)
    {
        const auto value = UntrustedXml::readNumber (param.getStringAttribute (kValueAttribute));
        return std::isnan (value) ? 0.0f : static_cast<float> (value);
    }
}

PresetsFile::PresetsFile (juce::File fileToUse) : file (std::move (fileToUse)) {}

std::optional<std::vector<PresetsFile::Preset>> PresetsFile::parse (const juce::String& text)
{
    // From text rather than from the file: the parser then never opens
    // another file that the text might name.
    const auto root = UntrustedXml::parseWholeDocument (text);

    if (root == nullptr)
        return std::nullopt;

    return fromXml (*root);
}

std::optional<std::vector<PresetsFile::Preset>> PresetsFile::parse (const void* data, size_t size)
{
    const auto* bytes = static_cast<const unsigned char*> (data);

    // An editor may have saved the file as UTF-16; the framework converts it.
    if (size >= 2
        && (juce::CharPointer_UTF16::isByteOrderMarkBigEndian (bytes)
            || juce::CharPointer_UTF16::isByteOrderMarkLittleEndian (bytes)))
        return parse (juce::String::createStringFromData (data, static_cast<int> (size)));

    if (size >= 3 && juce::CharPointer_UTF8::isByteOrderMark (bytes))
    {
        bytes += 3;
        size -= 3;
    }

    if (const auto root = UntrustedXml::parseWholeDocument (bytes, size))
        return fromXml (*root);

    return std::nullopt;
}

std::optional<std::vector<PresetsFile::Preset>> PresetsFile::fromXml (const juce::XmlElement& root)
{
    // Tags are compared exactly: XmlElement::hasTagName would ignore case.
    if (root.getTagName() != kRootTag)
        return std::nullopt;

    std::vector<Preset> presets;

    for (const auto* presetElement : root.getChildIterator())
    {
        if (presetElement->getTagName() != kPresetTag)
            continue;

        Preset preset;
        preset.name = presetElement->getStringAttribute (kNameAttribute);

        for (const auto* param : presetElement->getChildIterator())
            if (param->getTagName() == kParamTag)
                preset.values[param->getStringAttribute (kIdAttribute)] = readValue (*param);

        presets.push_back (std::move (preset));
    }

    return presets;
}

juce::XmlElement PresetsFile::toXml (const std::vector<Preset>& userPresets)
{
    juce::XmlElement root (kRootTag);

    for (const auto& preset : userPresets)
    {
        auto* presetElement = root.createNewChildElement (kPresetTag);
        presetElement->setAttribute (kNameAttribute, preset.name);

        for (const auto& [id, value] : preset.values)
        {
            auto* param = presetElement->createNewChildElement (kParamTag);
            param->setAttribute (kIdAttribute, id);
            param->setAttribute (kValueAttribute, static_cast<double> (value));
        }
    }

    return root;
}

std::vector<PresetsFile::Preset> PresetsFile::read() const
{
    if (! file.existsAsFile())
        return {};

    return readFile().value_or (std::vector<Preset> {});
}

void PresetsFile::write (const std::vector<Preset>& ownPresets, const std::set<juce::String>& deletedNames) const
{
    std::set<juce::String> ownNames;

    for (const auto& preset : ownPresets)
        ownNames.insert (preset.name);

    auto presetsToWrite = ownPresets;

    // Another instance may have saved presets since this one read the file.
    if (file.existsAsFile())
    {
        if (auto onDisk = readFile())
        {
            for (auto& preset : *onDisk)
                if (ownNames.count (preset.name) == 0 && deletedNames.count (preset.name) == 0)
                    presetsToWrite.push_back (std::move (preset));
        }
        else if (file.getSize() > 0 && ! moveUnreadableFileAside())
        {
            // Better to keep the user's unreadable file than our own write.
            return;
        }
    }

    toXml (presetsToWrite).writeTo (file);
}

std::optional<std::vector<PresetsFile::Preset>> PresetsFile::readFile() const
{
    juce::MemoryBlock content;

    if (! file.loadFileAsData (content))
        return std::nullopt;

    return parse (content.getData(), content.getSize());
}

juce::File PresetsFile::findAsideFile() const
{
    // A bound, so that a folder full of old copies cannot keep us looping.
    constexpr int kMaxAsideCopies = 1000;
    const auto baseName = file.getFileName() + ".unreadable";

    for (int copy = 1; copy <= kMaxAsideCopies; ++copy)
    {
        const auto candidate = file.getSiblingFile (copy == 1 ? baseName : baseName + "." + juce::String (copy));

        if (! candidate.exists())
            return candidate;
    }

    return {};
}

bool PresetsFile::moveUnreadableFileAside() const
{
    const auto aside = findAsideFile();
    return aside != juce::File() && file.moveFileTo (aside);
}
