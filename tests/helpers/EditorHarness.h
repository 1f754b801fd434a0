#pragma once

#include "DesktopWindow.h"
#include "editor/Tarnhowl2Editor.h"
#include "engine/PluginProcessor.h"

#include <memory>

namespace testing_helpers
{
    // A processor with its editor open, made and closed the way a host does
    // it (createEditorIfNeeded; editorBeingDeleted before the editor goes),
    // optionally in a window of its own on the desktop for real mouse input.
    class EditorHarness
    {
    public:
        enum class Window
        {
            none,
            desktop
        };

        explicit EditorHarness (Window window = Window::none);
        ~EditorHarness();

        Tarnhowl2Processor processor;

        Tarnhowl2Editor& editor() const;
        bool isOpen() const noexcept { return openEditor != nullptr; }

        // Closes the editor as a host closes the plug-in's view (the window
        // first, if there is one); the processor stays.
        void closeEditor();

        // Opens a new editor for the same processor, as a host reopening the view.
        void reopenEditor (Window window = Window::none);

        // The editor's window; only while it has one.
        DesktopWindow& window() const;

    private:
        std::unique_ptr<Tarnhowl2Editor> openEditor;
        std::unique_ptr<DesktopWindow> desktopWindow;

        JUCE_DECLARE_NON_COPYABLE (EditorHarness)
    };

    // The editor's child in front of all the others, leaving out the tooltip
    // window, which floats above them all (and is hidden but for a tip).
    inline juce::Component* frontChild (const Tarnhowl2Editor& editor)
    {
        for (int i = editor.getNumChildComponents(); --i >= 0;)
            if (auto* child = editor.getChildComponent (i); child != editor.tooltipWindow.get())
                return child;

        return nullptr;
    }
}
