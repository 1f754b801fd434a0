#include "PresetsFile.h"

#include "PresetsFileLock.h"
#include "PresetsFileText.h"
#include "UntrustedXml.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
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

    // Long enough for another process to finish a write, which takes a few
    // milliseconds; short enough that a stuck holder only delays a save.
    constexpr int kLockTimeoutMs = 1000;

    // The error number of a failed step, or 0.
    int writeAll (int descriptor, const char* data, size_t size)
    {
        while (size > 0)
        {
            const auto written = ::write (descriptor, data, size);

            if (written < 0 && errno == EINTR)
                continue;

            if (written < 0)
                return errno;

            // A write that takes nothing and says nothing: the disk is full.
            if (written == 0)
                return ENOSPC;

            data += written;
            size -= static_cast<size_t> (written);
        }

        return 0;
    }

    // Writes the bytes to a new file created at path, to the last byte,
    // flushed to the disk and closed without error. On failure no file is
    // left; returns the error number, or 0. Created exclusively, so that
    // only a file of our own is ever removed again.
    int createWhole (const juce::String& path, const char* data, size_t size)
    {
        const auto descriptor = ::open (path.toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);

        if (descriptor < 0)
            return errno;

        auto error = writeAll (descriptor, data, size);

        if (error == 0 && ::fsync (descriptor) != 0)
            error = errno;

        if (::close (descriptor) != 0 && error == 0)
            error = errno;

        if (error != 0)
            ::unlink (path.toRawUTF8());

        return error;
    }

    // Replaces target with the text only once the text is on disk whole:
    // written to a new file beside it to the last byte (a full disk or a
    // file size limit shortens a write without an error), flushed to the
    // disk, closed without error, then renamed over the target in one step.
    // On any failure the target stays as it was and the new file is removed.
    // (XmlElement::writeTo would move a shortened file over the target.)
    // Returns the error number, or 0.
    int replaceWhole (const juce::File& target, const std::string& text)
    {
        // A name of its own, even if another writer picked the same one.
        const auto temporary = target.getParentDirectory().getNonexistentChildFile (
            target.getFileNameWithoutExtension() + "_temp", target.getFileExtension(), false);
        const auto temporaryPath = temporary.getFullPathName();

        if (const auto error = createWhole (temporaryPath, text.data(), text.size()); error != 0)
            return error;

        if (std::rename (temporaryPath.toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
        {
            const auto error = errno;
            ::unlink (temporaryPath.toRawUTF8());
            return error;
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

        return 0;
    }

    juce::String describeError (int error)
    {
        return juce::String (std::strerror (error));
    }

    struct FileBytes
    {
        bool missing = false;
        int error = 0; // why it could not be read, or 0
        juce::MemoryBlock bytes;
    };

    // The file's bytes, to the end, or why they could not be read. Only a
    // file that is not there is missing; a folder or a device in its place
    // cannot be read.
    FileBytes readBytes (const juce::File& file)
    {
        FileBytes result;

        // Not blocking: a pipe put in the file's place must not hang us.
        const auto descriptor = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);

        if (descriptor < 0)
        {
            result.missing = errno == ENOENT;
            result.error = result.missing ? 0 : errno;
            return result;
        }

        struct stat status
        {
        };

        if (::fstat (descriptor, &status) != 0)
            result.error = errno;
        else if (S_ISDIR (status.st_mode))
            result.error = EISDIR;
        else if (! S_ISREG (status.st_mode))
            result.error = EINVAL;

        if (result.error == 0)
        {
            // One byte more than the file's size, so that its end is seen
            // without growing; a file that grows meanwhile is read on.
            auto& content = result.bytes;
            content.setSize (static_cast<size_t> (std::max<off_t> (status.st_size, 0)) + 1);
            size_t filled = 0;

            for (;;)
            {
                if (filled == content.getSize())
                    content.setSize (content.getSize() * 2);

                const auto got =
                    ::read (descriptor, static_cast<char*> (content.getData()) + filled, content.getSize() - filled);

                if (got < 0 && errno == EINTR)
                    continue;

                if (got < 0)
                {
                    result.error = errno;
                    content.reset();
                    break;
                }

                if (got == 0)
                    break;

                filled += static_cast<size_t> (got);
            }

            content.setSize (filled);
        }

        ::close (descriptor);
        return result;
    }

    bool sameNameAndValues (const PresetRecord& a, const PresetRecord& b)
    {
        return a.name == b.name && a.values == b.values;
    }
}

PresetsFile::PresetsFile (juce::File fileToUse) : file (std::move (fileToUse)) {}

std::optional<PresetsFile::Parsed> PresetsFile::parse (const juce::String& text)
{
    // From text rather than from the file: the parser then never opens
    // another file that the text might name. Most files are one whole
    // document; only for the others is the first root parsed again on its
    // own, as the framework's reader takes it.
    bool textAfterRoot = false;
    auto root = UntrustedXml::parseWholeDocument (text);

    if (root == nullptr)
    {
        root = UntrustedXml::parse (text);
        textAfterRoot = true;
    }

    if (root == nullptr)
        return std::nullopt;

    auto presets = fromXml (*root);

    if (! presets.has_value())
        return std::nullopt;

    return Parsed { std::move (*presets), textAfterRoot };
}

std::optional<PresetsFile::Parsed> PresetsFile::parse (const void* data, size_t size)
{
    // Most files are as this program writes them: those read quickly.
    if (auto presets = PresetsFileText::read (static_cast<const char*> (data), size))
        return Parsed { std::move (*presets), false };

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

    if (const auto text = UntrustedXml::textFromBytes (bytes, size))
        return parse (*text);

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
                preset.values[param->getStringAttribute (kIdAttribute)] =
                    PresetsFileText::valueOf (param->getStringAttribute (kValueAttribute));

        presets.push_back (std::move (preset));
    }

    return presets;
}

juce::XmlElement PresetsFile::toXml (const std::vector<Preset>& userPresets)
{
    juce::XmlElement root (kRootTag);

    // Built from the last preset to the first, each put in front: appending
    // walks the whole list of children each time, which takes seconds for a
    // library of ten thousand presets.
    for (auto preset = userPresets.rbegin(); preset != userPresets.rend(); ++preset)
    {
        auto* presetElement = new juce::XmlElement (kPresetTag);
        root.prependChildElement (presetElement);
        presetElement->setAttribute (kNameAttribute, preset->name);

        for (const auto& [id, value] : preset->values)
        {
            auto* param = presetElement->createNewChildElement (kParamTag);
            param->setAttribute (kIdAttribute, id);
            param->setAttribute (kValueAttribute, static_cast<double> (value));
        }
    }

    return root;
}

PresetsFile::Contents PresetsFile::load() const
{
    Contents contents;
    auto onDisk = readBytes (file);

    if (onDisk.missing)
        return contents;

    if (onDisk.error != 0)
    {
        contents.state = Contents::State::cannotRead;
        contents.reason = describeError (onDisk.error);
        return contents;
    }

    contents.bytes = std::move (onDisk.bytes);

    if (auto parsed = parse (contents.bytes.getData(), contents.bytes.getSize()))
    {
        contents.state = Contents::State::parsed;
        contents.parsed = std::move (*parsed);
    }
    else
    {
        contents.state = Contents::State::doesNotParse;
    }

    return contents;
}

std::vector<PresetsFile::Preset> PresetsFile::read() const
{
    return load().parsed.presets;
}

juce::String PresetsFile::toText (const std::vector<Preset>& userPresets)
{
    const auto text = PresetsFileText::write (userPresets);
    return juce::String::fromUTF8 (text.data(), static_cast<int> (text.size()));
}

void PresetsFile::apply (std::vector<Preset>& presets, const Change& change)
{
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
            target = std::find_if (presets.begin(), presets.end(),
                                   [&before] (const Preset& p) { return p.name == before.name; });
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

PresetsFile::WriteResult PresetsFile::write (const std::vector<Change>& changes, ListedPresets instanceList,
                                             Snapshot* lastKnown) const
{
    WriteResult result;
    const auto fail = [&result] (int error)
    {
        result.outcome = WriteResult::Outcome::failed;
        result.reason = describeError (error);
        return result;
    };

    const PresetsFileLock lock (getLockFile(), kLockTimeoutMs);

    if (! lock.mayProceed())
    {
        result.outcome = WriteResult::Outcome::deferred;
        return result;
    }

    // Whatever happens below, the snapshot holds again only what this write
    // puts on disk.
    Snapshot known;

    if (lastKnown != nullptr)
        std::swap (known, *lastKnown);

    // Read under the lock: no other instance writes between this read and
    // our replacing the file, so none of its changes is lost.
    const auto onDisk = readBytes (file);

    // A file that could not be read may be perfectly good (the process out
    // of file descriptors, a passing I/O error): better no write than one
    // that drops what it holds. The changes wait for the next write.
    if (onDisk.error != 0)
        return fail (onDisk.error);

    std::vector<Preset> presets;
    bool keepAside = false;
    bool changesApply = false;

    if (onDisk.bytes.getSize() > 0 && onDisk.bytes.matches (known.bytes.data(), known.bytes.size()))
    {
        // Taken rather than copied, for a large library; a write that fails
        // leaves no snapshot, and the next one parses the file again.
        presets = std::move (known.presets);
        changesApply = true;
    }
    else if (auto parsed = parse (onDisk.bytes.getData(), onDisk.bytes.getSize()); parsed.has_value())
    {
        presets = std::move (parsed->presets);
        keepAside = parsed->textAfterRoot;
        changesApply = true;
    }
    else
    {
        // Missing, empty or spoiled (cut off by a crash, say): what this
        // instance lists is the best there is.
        presets.assign (instanceList.begin, instanceList.end);
        keepAside = onDisk.bytes.getSize() > 0;
    }

    if (changesApply)
        for (const auto& change : changes)
            apply (presets, change);

    // Better to keep the user's bytes than our own write.
    if (keepAside)
    {
        result.keptAside = findAsideFile();

        if (result.keptAside == juce::File())
            return fail (EEXIST);

        if (const auto error = createWhole (result.keptAside.getFullPathName(),
                                            static_cast<const char*> (onDisk.bytes.getData()), onDisk.bytes.getSize());
            error != 0)
        {
            result.keptAside = juce::File();
            return fail (error);
        }
    }

    auto text = PresetsFileText::write (presets);

    if (const auto error = replaceWhole (file, text); error != 0)
    {
        // The old file is still in place: the copy would only be a second one.
        if (result.keptAside != juce::File())
            ::unlink (result.keptAside.getFullPathName().toRawUTF8());

        result.keptAside = juce::File();
        return fail (error);
    }

    if (lastKnown != nullptr)
    {
        lastKnown->bytes = std::move (text);
        lastKnown->presets = std::move (presets);
    }

    return result;
}

juce::File PresetsFile::getLockFile() const
{
    return file.getSiblingFile (file.getFileName() + ".lock");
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
