/*
 * Opens a plug-in bundle with either the VST3 or the LV2 format object held by the loader. It
 * finds the bundle's plug-in descriptions and instantiates the first one. Every failure path
 * returns a null instance together with a non-empty error message.
 */
#include "PluginLoader.h"

namespace tarnhowl
{
    PluginLoader::Result PluginLoader::load (PluginFormatKind format, const juce::File& bundle, double sampleRate,
                                             int blockSize)
    {
        if (! bundle.exists())
            return { nullptr, "no plug-in bundle at " + bundle.getFullPathName() };

        const bool isVst3 = format == PluginFormatKind::vst3;
        auto descriptions = isVst3 ? describeVst3 (bundle) : describeLv2 (bundle);

        if (descriptions.isEmpty())
            return { nullptr, "found no plug-in in " + bundle.getFullPathName() };

        // The two format members have different types, so the cast gives both branches of the
        // conditional a common AudioPluginFormat reference.
        juce::AudioPluginFormat& formatObject = isVst3 ? static_cast<juce::AudioPluginFormat&> (vst3) : lv2;

        Result result;
        result.instance =
            formatObject.createInstanceFromDescription (*descriptions.getFirst(), sampleRate, blockSize, result.error);
        // Supplies a message when the format's own instantiation fails without one.
        if (result.instance == nullptr && result.error.isEmpty())
            result.error = "could not open " + bundle.getFullPathName();

        return result;
    }

    juce::OwnedArray<juce::PluginDescription> PluginLoader::describeVst3 (const juce::File& bundle)
    {
        juce::OwnedArray<juce::PluginDescription> descriptions;
        vst3.findAllTypesForFile (descriptions, bundle.getFullPathName());
        return descriptions;
    }

    // LV2 plug-ins are named by URI, not by file: scan the folder that holds the
    // bundle; if it holds several plug-ins, keep the one named like the bundle.
    juce::OwnedArray<juce::PluginDescription> PluginLoader::describeLv2 (const juce::File& bundle)
    {
        // Searches the bundle's parent folder, non-recursively and synchronously.
        const juce::FileSearchPath folder (bundle.getParentDirectory().getFullPathName());
        juce::OwnedArray<juce::PluginDescription> found;

        for (const auto& uri : lv2.searchPathsForPlugins (folder, false, false))
            lv2.findAllTypesForFile (found, uri);

        juce::OwnedArray<juce::PluginDescription> inBundle;

        // A lone plug-in is kept whatever its name. When there are several, only those whose name
        // equals the bundle's file name without its extension are kept. Copies are added because
        // found deletes its own descriptions on return.
        for (auto* description : found)
            if (found.size() == 1 || description->name == bundle.getFileNameWithoutExtension())
                inBundle.add (new juce::PluginDescription (*description));

        return inBundle;
    }
}
