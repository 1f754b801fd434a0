// tarnhowl_screenshot: draws the editor, with the pictures of the plug-in,
// into a PNG file, the way the snapshot tests draw it.
//
//   tarnhowl_screenshot <output.png> [Small|Medium|Large]
//                       [editor|browser|name-prompt|dialog|tooltip|long-name|help|about]
//
// The view is what the window shows: the pedal alone (editor), the preset
// browser opened from the preset name, the name prompt of "Save" with a name
// typed into it, the question that a step to the next preset asks after the
// Drive knob was turned, the diode selector's tooltip, a long modified preset
// name, or the help or about panel as the gear menu shows them. Nothing is
// saved.
//
// The program sits in a folder laid out like a plug-in bundle, with the
// pictures in its resource folder, so that the editor finds them as it does
// inside a plug-in (see cmake/Pictures.cmake).

#include "ComponentPicture.h"
#include "MessagePump.h"
#include "editor/EditorLayout.h"
#include "editor/Tarnhowl2Editor.h"
#include "engine/ParameterIDs.h"
#include "engine/PluginProcessor.h"

#include <functional>
#include <iostream>
#include <iterator>
#include <memory>

namespace
{
    // What the gear menu's "Help" and "About" do, without the menu: a menu
    // needs a display, and the picture is drawn without one.
    void showPanel (Tarnhowl2Editor& editor, juce::Component* panel)
    {
        if (panel == nullptr)
            return;

        panel->setBounds (editor.getLocalBounds());
        panel->setVisible (true);
        panel->toFront (false);
    }

    struct View
    {
        const char* name;
        std::function<void (Tarnhowl2Processor&, Tarnhowl2Editor&)> show;
    };

    // Each as a player gets there, through the bar's own click actions.
    const View kViews[] {
        { "editor", [] (Tarnhowl2Processor&, Tarnhowl2Editor&) {} },
        { "browser", [] (Tarnhowl2Processor&, Tarnhowl2Editor& editor) { editor.presetLabel.onClick(); } },
        { "name-prompt",
          [] (Tarnhowl2Processor&, Tarnhowl2Editor& editor)
          {
              editor.savePresetButton.onClick();

              if (editor.namePromptDialog != nullptr)
                  for (auto* child : editor.namePromptDialog->getChildren())
                      if (auto* field = dynamic_cast<juce::TextEditor*> (child))
                          field->setText ("Crunch Lead");
          } },
        { "dialog",
          [] (Tarnhowl2Processor& processor, Tarnhowl2Editor& editor)
          {
              if (auto* drive = processor.apvts.getParameter (ParamIDs::drive))
                  drive->setValueNotifyingHost (0.7f);

              // The editor learns of the change through a posted message.
              tarnhowl::pumpMessages (50);
              editor.nextPresetButton.onClick();
          } },
        { "tooltip",
          [] (Tarnhowl2Processor&, Tarnhowl2Editor& editor)
          {
              // The longest description, as it shows with the pointer resting
              // on the diode selector.
              if (editor.tooltipWindow != nullptr)
                  editor.tooltipWindow->displayTip (
                      editor.localPointToGlobal (editor.diodeModeSelector.getBounds().getCentre()),
                      editor.diodeModeSelector.getTooltip());
          } },
        { "long-name",
          [] (Tarnhowl2Processor&, Tarnhowl2Editor& editor)
          {
              // A name too long for the plate, with unsaved changes.
              editor.presetLabel.setText ("Crunch Lead For The Long Solo In The Second Half Of The Set");
              editor.presetLabel.setDirty (true);
          } },
        { "help", [] (Tarnhowl2Processor&, Tarnhowl2Editor& editor) { showPanel (editor, editor.helpPanel.get()); } },
        { "about", [] (Tarnhowl2Processor&, Tarnhowl2Editor& editor) { showPanel (editor, editor.aboutPanel.get()); } },
    };

    int usage()
    {
        std::cerr << "usage: tarnhowl_screenshot <output.png> [Small|Medium|Large] "
                     "[editor|browser|name-prompt|dialog|tooltip|long-name|help|about]\n";
        return 2;
    }

    template <typename Entries>
    const auto* findByName (const Entries& entries, const juce::String& name)
    {
        for (const auto& entry : entries)
            if (name == entry.name)
                return &entry;

        return static_cast<decltype (&*std::begin (entries))> (nullptr);
    }
}

int main (int argc, char** argv)
{
    if (argc < 2 || argc > 4)
        return usage();

    const auto& sizes = EditorLayout::kWindowSizes;
    const auto* size =
        findByName (sizes, argc >= 3 ? argv[2] : sizes[static_cast<size_t> (EditorLayout::kDefaultWindowSize)].name);
    const auto* view = findByName (kViews, argc == 4 ? argv[3] : "editor");

    if (size == nullptr || view == nullptr)
        return usage();

    juce::ScopedJuceInitialiser_GUI juce;
    const auto output = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);

    Tarnhowl2Processor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    editor->setSize (size->width, size->height);

    if (auto* ours = dynamic_cast<Tarnhowl2Editor*> (editor.get()))
        view->show (processor, *ours);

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
