#include "PresetsFile.h"

#include "PresetsFileLock.h"
#include "UntrustedXml.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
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

    // Long enough for another process to finish a write, which takes a few
    // milliseconds; short enough that a stuck holder only delays a save.
    constexpr int kLockTimeoutMs = 1000;

    bool writeAll (int descriptor, const char* data, size_t size)
    {
        while (size > 0)
        {
            const auto written = ::write (descriptor, data, size);

            if (written < 0 && errno == EINTR)
                continue;

            if (written <= 0)
                return false;

            data += written;
            size -= static_cast<size_t> (written);
        }

        return true;
    }

    // Replaces target with the text only once the text is on disk whole:
    // written to a new file beside it to the last byte (a full disk or a
    // file size limit shortens a write without an error), flushed to the
    // disk, closed without error, then renamed over the target in one step.
    // On any failure the target stays as it was and the new file is removed.
    // (XmlElement::writeTo would move a shortened file over the target.)
    bool replaceWhole (const juce::File& target, const juce::String& text)
    {
        // Created exclusively, so that only a file of our own is ever removed
        // again, even if another writer picked the same name.
        const auto temporary = target.getParentDirectory().getNonexistentChildFile (
            target.getFileNameWithoutExtension() + "_temp", target.getFileExtension(), false);
        const auto temporaryPath = temporary.getFullPathName();
        const auto descriptor = ::open (temporaryPath.toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);

        if (descriptor < 0)
            return false;

        bool written = writeAll (descriptor, text.toRawUTF8(), text.getNumBytesAsUTF8()) && ::fsync (descriptor) == 0;
        written = ::close (descriptor) == 0 && written;

        if (! written || std::rename (temporaryPath.toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
        {
            ::unlink (temporaryPath.toRawUTF8());
            return false;
        }

        // So that the new name, too, survives a power cut; the file is in
        // place already, so a folder that cannot be synced changes nothing.
        const auto folder =
            ::open (target.getParentDirectory().getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);

        if (folder >= 0)
        {
            ::fsync (folder);
            ::close (folder);
        }

        return true;
    }

    bool sameNameAndValues (const PresetRecord& a, const PresetRecord& b)
    {
        return a.name == b.name && a.values == b.values;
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

juce::String PresetsFile::toText (const std::vector<Preset>& userPresets)
{
    return toXml (userPresets).toString();
}

void PresetsFile::apply (std::vector<Preset>& presets, const Change& change)
{
    const auto firstNamed = [&presets] (const juce::String& name)
    { return std::find_if (presets.begin(), presets.end(), [&name] (const Preset& p) { return p.name == name; }); };

    auto target = presets.end();

    if (change.before.has_value())
    {
        const auto& before = *change.before;
        int alike = 0;

        for (auto preset = presets.begin(); preset != presets.end(); ++preset)
        {
            if (! sameNameAndValues (*preset, before))
                continue;

            target = preset;

            if (alike++ == change.occurrence)
                break;
        }

        if (target == presets.end() && change.nameWasUnique)
            target = firstNamed (before.name);
    }
    else if (change.after.has_value())
    {
        target = firstNamed (change.after->name);
    }

    if (change.after.has_value())
    {
        if (target != presets.end())
            *target = *change.after;
        else
            presets.push_back (*change.after);
    }
    else if (target != presets.end())
    {
        presets.erase (target);
    }
}

bool PresetsFile::write (const std::vector<Change>& changes) const
{
    const PresetsFileLock lock (getLockFile(), kLockTimeoutMs);

    if (! lock.mayProceed())
        return false;

    std::vector<Preset> presets;

    // Read under the lock: no other instance writes between this read and
    // our replacing the file, so none of its changes is lost.
    if (file.existsAsFile())
    {
        if (auto onDisk = readFile())
            presets = std::move (*onDisk);
        else if (file.getSize() > 0 && ! moveUnreadableFileAside())
            return false; // Better to keep the user's unreadable file than our own write.
    }

    for (const auto& change : changes)
        apply (presets, change);

    return replaceWhole (file, toText (presets));
}

juce::File PresetsFile::getLockFile() const
{
    return file.getSiblingFile (file.getFileName() + ".lock");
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
