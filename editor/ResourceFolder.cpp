/*
 * Finds the folder of the editor's pictures from a plug-in format and an executable path. It picks
 * the bundle root by format and appends the fixed resource-bundle path; the one-argument overload
 * uses the running executable.
 */
#include "ResourceFolder.h"

namespace
{
    const char* const kResourceBundle = "Tarnhowl2Resources.bundle/Contents/Resources";
    const char* const kResourcesInPluginBundle = "Contents/Resources";
    const char* const kStandaloneShareFolder = "share/Tarnhowl2";

    // A macOS app keeps its program in <name>.app/Contents/MacOS.
    bool isInAppBundle (const juce::File& executableFolder)
    {
        const auto contents = executableFolder.getParentDirectory();
        return executableFolder.getFileName() == "MacOS" && contents.getFileName() == "Contents"
               && contents.getParentDirectory().getFileName().endsWithIgnoreCase (".app");
    }
}

juce::File resourceFolderFor (juce::AudioProcessor::WrapperType format, const juce::File& executable)
{
    const auto folder = executable.getParentDirectory();

    // A standalone outside an app bundle looks in the share folder beside its bin folder.
    if (format == juce::AudioProcessor::wrapperType_Standalone && ! isInAppBundle (folder))
        return folder.getParentDirectory().getChildFile (kStandaloneShareFolder).getChildFile (kResourceBundle);

    // LV2 keeps its library at the bundle root; every other format sits two folders below it.
    const auto bundleRoot =
        format == juce::AudioProcessor::wrapperType_LV2 ? folder : folder.getParentDirectory().getParentDirectory();

    return bundleRoot.getChildFile (kResourcesInPluginBundle).getChildFile (kResourceBundle);
}

juce::File resourceFolderFor (juce::AudioProcessor::WrapperType format)
{
    return resourceFolderFor (format, juce::File::getSpecialLocation (juce::File::currentExecutableFile));
}
