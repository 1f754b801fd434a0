/*
 * Opens and closes a processor's editor the way a host does, with the harness owning both the
 * editor and its optional desktop window. reopenEditor closes first, so there is never more than
 * one editor at a time. closeEditor drops the window, then tells the processor and deletes the
 * editor.
 */
#include "EditorHarness.h"

#include <gtest/gtest.h>

namespace testing_helpers
{
    EditorHarness::EditorHarness (Window window)
    {
        reopenEditor (window);
    }

    EditorHarness::~EditorHarness()
    {
        closeEditor();
    }

    Tarnhowl2Editor& EditorHarness::editor() const
    {
        jassert (openEditor != nullptr);
        return *openEditor;
    }

    DesktopWindow& EditorHarness::window() const
    {
        jassert (desktopWindow != nullptr);
        return *desktopWindow;
    }

    void EditorHarness::closeEditor()
    {
        // The window was built on the editor, so it goes before the editor it shows.
        desktopWindow.reset();

        if (openEditor != nullptr)
        {
            // The processor is told while the editor still exists, as a host does before deleting
            // it.
            processor.editorBeingDeleted (openEditor.get());
            openEditor.reset();
        }
    }

    void EditorHarness::reopenEditor (Window window)
    {
        closeEditor();

        auto* created = processor.createEditorIfNeeded();
        // Ownership passes to openEditor only when the cast succeeds; otherwise the created editor
        // is released by hand below.
        openEditor.reset (dynamic_cast<Tarnhowl2Editor*> (created));

        if (openEditor == nullptr)
        {
            ADD_FAILURE() << "createEditor made no Tarnhowl2Editor";

            if (created != nullptr)
            {
                processor.editorBeingDeleted (created);
                delete created;
            }

            return;
        }

        // Only a desktop harness gets a window; with Window::none, window() asserts.
        if (window == Window::desktop)
            desktopWindow = std::make_unique<DesktopWindow> (*openEditor);
    }
}
