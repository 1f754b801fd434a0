#pragma once

// The user presets file as a player's other tools would see it: the file
// under the test's private HOME, read and written as plain XML, apart from
// the plug-in's own reader and writer.

#include <juce_core/juce_core.h>

#include <map>
#include <optional>
#include <ostream>
#include <vector>

namespace testing_helpers
{
    struct PresetOnDisk
    {
        juce::String name;
        std::map<juce::String, float> values;

        bool operator== (const PresetOnDisk& other) const { return name == other.name && values == other.values; }
        bool operator!= (const PresetOnDisk& other) const { return ! (*this == other); }
    };

    inline std::ostream& operator<< (std::ostream& os, const PresetOnDisk& preset)
    {
        os << "\"" << preset.name << "\" {";

        for (const auto& [id, value] : preset.values)
            os << " " << id << " " << value;

        return os << " }";
    }

    inline juce::File userPresetsFolder()
    {
        return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
            .getChildFile ("Kelvara/Tarnhowl2");
    }

    inline juce::File userPresetsFile()
    {
        return userPresetsFolder().getChildFile ("presets.xml");
    }

    // Removes the presets folder with everything in it.
    inline void removeUserPresets()
    {
        userPresetsFolder().getParentDirectory().deleteRecursively();
    }

    // The presets in the file, in file order; nothing when there is no file
    // or it is not a "Presets" document.
    inline std::optional<std::vector<PresetOnDisk>> readUserPresetsFile()
    {
        const auto root = juce::XmlDocument::parse (userPresetsFile());

        if (root == nullptr || root->getTagName() != "Presets")
            return std::nullopt;

        std::vector<PresetOnDisk> presets;

        for (const auto* element : root->getChildWithTagNameIterator ("Preset"))
        {
            PresetOnDisk preset { element->getStringAttribute ("name"), {} };

            for (const auto* param : element->getChildWithTagNameIterator ("Param"))
                preset.values[param->getStringAttribute ("id")] =
                    static_cast<float> (param->getDoubleAttribute ("value"));

            presets.push_back (std::move (preset));
        }

        return presets;
    }

    inline void writeUserPresetsFile (const std::vector<PresetOnDisk>& presets)
    {
        juce::XmlElement root ("Presets");

        for (const auto& preset : presets)
        {
            auto* element = root.createNewChildElement ("Preset");
            element->setAttribute ("name", preset.name);

            for (const auto& [id, value] : preset.values)
            {
                auto* param = element->createNewChildElement ("Param");
                param->setAttribute ("id", id);
                param->setAttribute ("value", static_cast<double> (value));
            }
        }

        userPresetsFolder().createDirectory();
        root.writeTo (userPresetsFile());
    }
}
