#pragma once

// Folders and files of a test's own. A name picked first and created later
// (getNonexistentChildFile, createTempFile) is picked alike by two test
// programs running at once, which then write into and delete each other's
// folders; mkdtemp and mkstemps pick and create in one step, so the name is
// ours alone.

#include <juce_core/juce_core.h>

#include <stdlib.h>
#include <unistd.h>

#include <string>

namespace testing_helpers
{
    // A new empty folder <parent>/<prefix>-XXXXXX, created atomically; an
    // invalid File when it cannot be made.
    inline juce::File makeUniqueFolder (const juce::File& parent, const std::string& prefix)
    {
        if (! parent.isDirectory())
            return {};

        std::string pattern = parent.getChildFile (juce::String (prefix) + "-XXXXXX").getFullPathName().toStdString();

        if (mkdtemp (pattern.data()) == nullptr)
            return {};

        return juce::File (juce::String (pattern));
    }

    // A new empty file <parent>/<prefix>-XXXXXX<suffix>, created atomically;
    // an invalid File when it cannot be made.
    inline juce::File makeUniqueFile (const juce::File& parent, const std::string& prefix, const std::string& suffix)
    {
        if (! parent.isDirectory())
            return {};

        std::string pattern =
            parent.getChildFile (juce::String (prefix + "-XXXXXX" + suffix)).getFullPathName().toStdString();
        const int descriptor = mkstemps (pattern.data(), static_cast<int> (suffix.size()));

        if (descriptor < 0)
            return {};

        close (descriptor);
        return juce::File (juce::String (pattern));
    }

    // The system's folder for temporary files: TMPDIR when it names a
    // folder, else /tmp.
    inline juce::File temporaryRoot()
    {
        const auto fromEnvironment = juce::File::getSpecialLocation (juce::File::tempDirectory);
        return fromEnvironment.isDirectory() ? fromEnvironment : juce::File ("/tmp");
    }

    // A fresh folder in the temporary folder for one test (or one program),
    // removed with everything in it when this goes. Inside it, fixed names
    // are safe: no other program knows the folder.
    class ScratchFolder
    {
    public:
        explicit ScratchFolder (const std::string& prefix = "tarnhowl-scratch")
            : folder (makeUniqueFolder (temporaryRoot(), prefix))
        {
        }

        ~ScratchFolder()
        {
            if (folder.isDirectory())
                folder.deleteRecursively();
        }

        ScratchFolder (const ScratchFolder&) = delete;
        ScratchFolder& operator= (const ScratchFolder&) = delete;

        // Invalid (and every path below it meaningless) when mkdtemp failed.
        const juce::File& get() const { return folder; }
        bool isValid() const { return folder.isDirectory(); }

        juce::File getChildFile (const juce::String& relativePath) const { return folder.getChildFile (relativePath); }

        // A new empty folder or file inside with a name of its own.
        juce::File newFolder (const std::string& prefix) const { return makeUniqueFolder (folder, prefix); }
        juce::File newFile (const std::string& prefix, const std::string& suffix) const
        {
            return makeUniqueFile (folder, prefix, suffix);
        }

    private:
        juce::File folder;
    };
}
