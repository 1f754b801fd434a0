// tarnhowl_screenshot: draws the editor, with the pictures of the plug-in,
// into a PNG file, the way the snapshot tests draw it.
//
//   tarnhowl_screenshot <output.png> [Small|Medium|Large]
//
// The program sits in a folder laid out like a plug-in bundle, with the
// pictures in its resource folder, so that the editor finds them as it does
// inside a plug-in (see cmake/Pictures.cmake).

#include "ComponentPicture.h"
#include "editor/Tarnhowl2Editor.h"
#include "engine/PluginProcessor.h"

#include <iostream>
#include <memory>

namespace
{
    struct WindowSize
    {
        const char* name;
        int width, height;
    };

    constexpr WindowSize kSizes[] { { "Small", 300, 520 }, { "Medium", 450, 780 }, { "Large", 600, 1040 } };

    int usage()
    {
        std::cerr << "usage: tarnhowl_screenshot <output.png> [Small|Medium|Large]\n";
        return 2;
    }
}

int main (int argc, char** argv)
{
    if (argc < 2 || argc > 3)
        return usage();

    const juce::String sizeName = argc == 3 ? argv[2] : "Medium";
    const WindowSize* size = nullptr;

    for (const auto& candidate : kSizes)
        if (sizeName == candidate.name)
            size = &candidate;

    if (size == nullptr)
        return usage();

    juce::ScopedJuceInitialiser_GUI juce;
    const auto output = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);

    Tarnhowl2Processor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    editor->setSize (size->width, size->height);

    const bool written = tarnhowl::writePng (tarnhowl::renderComponent (*editor), output);

    processor.editorBeingDeleted (editor.get());
    editor.reset();

    if (! written)
    {
        std::cerr << "cannot write " << output.getFullPathName() << "\n";
        return 1;
    }

    std::cout << output.getFullPathName() << "\n";
    return 0;
}
