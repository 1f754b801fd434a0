#pragma once

// What a player sees of a component, as a picture: shared by the snapshot
// tests and the screenshot tool, so that the README's picture is drawn the
// way the tests draw the editor.

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarnhowl
{
    // The component and its children rendered into an ARGB image of its own
    // size, at scale 1 (no display needed).
    inline juce::Image renderComponent (juce::Component& component)
    {
        return component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f)
            .convertedToFormat (juce::Image::ARGB);
    }

    // Writes an image as PNG (creating its folder); false when it cannot.
    inline bool writePng (const juce::Image& image, const juce::File& file)
    {
        file.getParentDirectory().createDirectory();
        file.deleteFile();
        juce::FileOutputStream stream (file);

        if (! stream.openedOk())
            return false;

        juce::PNGImageFormat png;
        return png.writeImageToStream (image, stream);
    }
}
