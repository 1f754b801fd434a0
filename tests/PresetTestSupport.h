#pragma once

// Shared by the preset, presets-file and host-state tests: the private
// presets folder under the test run's HOME, and parameter access by ID.

#include "engine/ParameterIDs.h"
#include "engine/PluginProcessor.h"
#include "engine/PresetsFile.h"
#include "helpers/ProcessorDriver.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace presets_test
{
    using testing_helpers::setRaw;

    inline juce::File kelvaraFolder()
    {
        return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("Kelvara");
    }

    inline juce::File presetsFolder()
    {
        return kelvaraFolder().getChildFile ("Tarnhowl2");
    }
    inline juce::File presetsFile()
    {
        return presetsFolder().getChildFile ("presets.xml");
    }

    // Elements nested the given number of levels deep, closed again.
    inline std::string deepNesting (int levels)
    {
        std::string text;
        for (int i = 0; i < levels; ++i)
            text += "<a>";
        for (int i = 0; i < levels; ++i)
            text += "</a>";
        return text;
    }

    inline juce::MemoryBlock asBlock (const std::string& text)
    {
        return { text.data(), text.size() };
    }

    inline juce::File testData (const juce::String& relativePath)
    {
        return juce::File (TARNHOWL_TEST_DATA_DIR).getChildFile (relativePath);
    }

    inline juce::MemoryBlock bytesOf (const juce::File& file)
    {
        juce::MemoryBlock block;
        file.loadFileAsData (block);
        return block;
    }

    // The presets that a new instance would read from the file.
    inline std::vector<PresetRecord> presetsOnDisk (const juce::File& file = presetsFile())
    {
        return PresetsFile (file).read();
    }

    // The names of the files in the presets folder, sorted.
    inline juce::StringArray presetsFolderFileNames()
    {
        juce::StringArray names;

        for (const auto& child : presetsFolder().findChildFiles (juce::File::findFiles, false))
            names.add (child.getFileName());

        names.sort (false);
        return names;
    }

    inline void writePresetsFile (const juce::String& text)
    {
        presetsFolder().createDirectory();
        ASSERT_TRUE (presetsFile().replaceWithText (text, false, false, nullptr));
    }

    inline float rawValue (Tarnhowl2Processor& processor, const juce::String& id)
    {
        return processor.apvts.getRawParameterValue (id)->load();
    }

    inline std::map<juce::String, float> allValues (Tarnhowl2Processor& processor)
    {
        std::map<juce::String, float> values;

        for (const auto* id : ParamIDs::all)
            values[id] = rawValue (processor, id);

        return values;
    }

    inline int numUserPresets (const PresetManager& manager)
    {
        return static_cast<int> (manager.presets.size()) - manager.numFactoryPresets;
    }

    inline juce::StringArray userPresetNames (const PresetManager& manager)
    {
        juce::StringArray names;

        for (const auto& preset : manager.presets)
            if (! preset.isFactory)
                names.add (preset.name);

        return names;
    }

    // Every test starts and ends without a presets folder, so no test sees
    // another's file.
    class PresetsFolderTest : public ::testing::Test
    {
    protected:
        void SetUp() override { kelvaraFolder().deleteRecursively(); }
        void TearDown() override { kelvaraFolder().deleteRecursively(); }
    };
}
