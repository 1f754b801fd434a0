#include "Tarnhowl2Editor.h"

#include "EditorLayout.h"
#include "HelpText.h"
#include "JuceCompat.h"
#include "Palette.h"
#include "ResourceFolder.h"
#include "controls/SpriteSheetLoader.h"
#include "engine/ParameterIDs.h"
#include "presets/PresetsFileNoticeText.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace
{
    constexpr int kSelectorPositions = 3;

    // The order in which the editor listens to the parameters, and stops.
    constexpr std::array<const char*, 7> kListenedParameterIDs { ParamIDs::bypass,    ParamIDs::bypassMode,
                                                                 ParamIDs::diodeMode, ParamIDs::oversampling,
                                                                 ParamIDs::drive,     ParamIDs::tone,
                                                                 ParamIDs::level };

    // The gear menu's item for window size row i is i + 1.
    using EditorLayout::kWindowSizes;

    constexpr int kHelpItem = 10;
    constexpr int kAboutItem = 11;

    // A panel picked in the gear menu covers the whole window, in front of
    // everything else, and takes the keys.
    void showOverWindow (juce::Component* panel)
    {
        if (panel == nullptr)
            return;

        if (auto* parent = panel->getParentComponent())
            panel->setBounds (0, 0, parent->getWidth(), parent->getHeight());

        panel->setVisible (true);
        panel->toFront (true);
    }

    const juce::Colour kBarTop { Palette::kSurface };
    const juce::Colour kBarBottom { Palette::kDeep };
    const juce::Colour kBarSeparator { Palette::kSeparator };

    juce::AudioParameterChoice* choiceParameter (juce::AudioProcessorValueTreeState& state, const char* id)
    {
        return dynamic_cast<juce::AudioParameterChoice*> (state.getParameter (id));
    }

    juce::AudioParameterBool* boolParameter (juce::AudioProcessorValueTreeState& state, const char* id)
    {
        return dynamic_cast<juce::AudioParameterBool*> (state.getParameter (id));
    }

    // A click's write: one notifying write, no gesture, only for a real change.
    void writeChoice (juce::AudioProcessorValueTreeState& state, const char* id, int index)
    {
        if (auto* parameter = choiceParameter (state, id); parameter != nullptr && index != parameter->getIndex())
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (static_cast<float> (index)));
    }

    void writeBool (juce::AudioProcessorValueTreeState& state, const char* id, bool on)
    {
        if (auto* parameter = boolParameter (state, id); parameter != nullptr && on != parameter->get())
            parameter->setValueNotifyingHost (on ? 1.0f : 0.0f);
    }

    // A posted choice or bool value as a whole number, truncated toward zero.
    // The tree only passes values within the parameter's range; the limit
    // only keeps the conversion defined for anything else.
    int truncated (float value)
    {
        return static_cast<int> (juce::jlimit (-1.0e6f, 1.0e6f, value));
    }

    // What the questions call a preset: its name, or "--" outside the list.
    juce::String nameOfPreset (const PresetManager& manager, int index)
    {
        if (index < 0 || static_cast<size_t> (index) >= manager.presets.size())
            return "--";

        return manager.presets[static_cast<size_t> (index)].name;
    }

    // The name the prompt offers for a copy: one that no user preset has, so
    // that accepting it never replaces a preset.
    juce::String unusedCopyName (const PresetManager& manager, const juce::String& name)
    {
        const auto taken = [&manager] (const juce::String& candidate)
        {
            return std::any_of (manager.presets.begin()
                                    + std::min (manager.numFactoryPresets, static_cast<int> (manager.presets.size())),
                                manager.presets.end(),
                                [&candidate] (const PresetManager::Preset& preset)
                                { return preset.name == candidate; });
        };

        auto candidate = name + " Copy";

        for (int number = 2; taken (candidate); ++number)
            candidate = name + " Copy " + juce::String (number);

        return candidate;
    }
}

Tarnhowl2Editor::Tarnhowl2Editor (Tarnhowl2Processor& p) : juce::AudioProcessorEditor (p), processorRef (p)
{
    loadPictures();

    for (auto* control :
         std::initializer_list<juce::Component*> { &driveKnob, &toneKnob, &levelKnob, &diodeModeSelector,
                                                   &oversamplingSelector, &bypassModeToggle, &footswitch, &led })
        addAndMakeVisible (control);

    for (auto* button : { &gearButton, &prevPresetButton, &nextPresetButton, &savePresetButton, &deletePresetButton })
    {
        button->setLookAndFeel (&presetBarLookAndFeel);
        addAndMakeVisible (button);
    }

    presetLabel.onClick = [this] { openBrowser(); };
    addAndMakeVisible (presetLabel);

    presetBrowser.setWantsKeyboardFocus (true);
    presetBrowser.onClose = [this] { presetBrowser.setVisible (false); };
    presetBrowser.onPresetChosen = [this] (bool isFactory, int index) { pickPreset (isFactory, index); };
    addChildComponent (presetBrowser);
    overlayFocusTrap.watch (presetBrowser);

    helpPanel = std::make_unique<HelpPanel>();
    helpPanel->setLookAndFeel (&presetBarLookAndFeel);
    helpPanel->onClose = [this] { helpPanel->setVisible (false); };
    addChildComponent (*helpPanel);
    overlayFocusTrap.watch (*helpPanel);

    aboutPanel = std::make_unique<AboutPanel>();
    aboutPanel->setLookAndFeel (&presetBarLookAndFeel);
    aboutPanel->onClose = [this] { aboutPanel->setVisible (false); };
    addChildComponent (*aboutPanel);
    overlayFocusTrap.watch (*aboutPanel);

    // A placeholder that is never shown, so that there always is a dialog.
    pluginDialog = std::make_unique<PluginDialog> (juce::String(), juce::String(), juce::String(), juce::String());
    pluginDialog->setVisible (false);
    addChildComponent (*pluginDialog);

    auto& state = processorRef.apvts;
    using Attachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    driveAttachment = std::make_unique<Attachment> (state, ParamIDs::drive, driveKnob);
    toneAttachment = std::make_unique<Attachment> (state, ParamIDs::tone, toneKnob);
    levelAttachment = std::make_unique<Attachment> (state, ParamIDs::level, levelKnob);

    wireSelectorsAndToggles();

    for (const auto* id : kListenedParameterIDs)
        state.addParameterListener (id, this);

    processorRef.presetManager.currentPresetChanges.addChangeListener (this);

    wirePresetBar();
    giveTooltips();
    showBypassOnLed();
    updatePresetDisplay();
    const auto& initialSize = kWindowSizes[static_cast<size_t> (EditorLayout::kDefaultWindowSize)];
    setSize (initialSize.width, initialSize.height);
    showPresetsFileNotice();
}

Tarnhowl2Editor::~Tarnhowl2Editor()
{
    // Removing the listener waits for a call in progress on another thread;
    // after this no new update is posted.
    for (const auto* id : kListenedParameterIDs)
        processorRef.apvts.removeParameterListener (id, this);

    processorRef.presetManager.currentPresetChanges.removeChangeListener (this);

    // The look-and-feel is destroyed before the components that use it.
    for (auto* button : { &gearButton, &prevPresetButton, &nextPresetButton, &savePresetButton, &deletePresetButton })
        button->setLookAndFeel (nullptr);

    for (auto* overlay : std::initializer_list<juce::Component*> { helpPanel.get(), aboutPanel.get(),
                                                                   pluginDialog.get(), namePromptDialog.get() })
        if (overlay != nullptr)
            overlay->setLookAndFeel (nullptr);

    if (tooltipWindow != nullptr)
        tooltipWindow->setLookAndFeel (nullptr);

    closeOpenGearMenu();
    releaseRetiredDialogs();
}

void Tarnhowl2Editor::loadPictures()
{
    const auto folder = resourceFolderFor (processorRef.wrapperType);

    SpriteSheetLoader loader;
    loader.addPicture (baseplateSheet, folder.getChildFile ("baseplate.png"));

    for (const auto& [sheet, name] :
         { std::pair { &knobDriveSheet, "Knob_Drive" }, std::pair { &knobToneSheet, "Knob_Tone" },
           std::pair { &knobLevelSheet, "Knob_Level" }, std::pair { &selectorDiodeModeSheet, "Selector_DiodeMode" },
           std::pair { &selectorOversamplingSheet, "Selector_Oversampling" },
           std::pair { &toggleBypassModeSheet, "Toggle_BypassMode" }, std::pair { &footswitchSheet, "Footswitch" },
           std::pair { &ledSheet, "LED" } })
        loader.addFolder (*sheet, folder.getChildFile (name));

    loader.run (SpriteSheetLoader::defaultThreadCount());

    driveKnob.setFrames (&knobDriveSheet.frames);
    toneKnob.setFrames (&knobToneSheet.frames);
    levelKnob.setFrames (&knobLevelSheet.frames);
    diodeModeSelector.setFrames (&selectorDiodeModeSheet.frames);
    oversamplingSelector.setFrames (&selectorOversamplingSheet.frames);
    bypassModeToggle.setFrames (&toggleBypassModeSheet.frames);
    footswitch.setFrames (&footswitchSheet.frames);
    led.setFrames (&ledSheet.frames);
}

void Tarnhowl2Editor::wireSelectorsAndToggles()
{
    // The actions hold the parameter tree, which outlives the editor.
    auto& state = processorRef.apvts;

    diodeModeSelector.setNumOptions (kSelectorPositions);
    diodeModeSelector.onChange = [&state] (int position) { writeChoice (state, ParamIDs::diodeMode, position); };
    if (auto* parameter = choiceParameter (state, ParamIDs::diodeMode))
        diodeModeSelector.setIndex (parameter->getIndex());

    oversamplingSelector.setNumOptions (kSelectorPositions);
    oversamplingSelector.onChange = [&state] (int position) { writeChoice (state, ParamIDs::oversampling, position); };
    if (auto* parameter = choiceParameter (state, ParamIDs::oversampling))
        oversamplingSelector.setIndex (parameter->getIndex());

    bypassModeToggle.onChange = [&state] (bool hard)
    { writeChoice (state, ParamIDs::bypassMode, hard ? BypassMode::hard : BypassMode::soft); };
    if (auto* parameter = choiceParameter (state, ParamIDs::bypassMode))
        bypassModeToggle.setState (parameter->getIndex() == BypassMode::hard);

    footswitch.onChange = [&state] (bool bypassed) { writeBool (state, ParamIDs::bypass, bypassed); };
    if (auto* parameter = boolParameter (state, ParamIDs::bypass))
        footswitch.setState (parameter->get());
}

void Tarnhowl2Editor::wirePresetBar()
{
    // The gear menu and the preset commands are assigned here.
    gearButton.onClick = [this] { showGearMenu(); };
    prevPresetButton.onClick = [this] { stepPreset (-1); };
    nextPresetButton.onClick = [this] { stepPreset (1); };
    savePresetButton.onClick = [this] { saveCurrentPreset(); };
    deletePresetButton.onClick = [this] { deleteCurrentPreset(); };
}

void Tarnhowl2Editor::giveTooltips()
{
    // The help panel's own descriptions, one source for both.
    driveKnob.setTooltip (HelpText::drive);
    toneKnob.setTooltip (HelpText::tone);
    levelKnob.setTooltip (HelpText::level);
    diodeModeSelector.setTooltip (HelpText::diodeMode);
    oversamplingSelector.setTooltip (HelpText::oversampling);
    bypassModeToggle.setTooltip (HelpText::bypassMode);
    footswitch.setTooltip (HelpText::footswitch);
    gearButton.setTooltip (HelpText::windowSize);
    prevPresetButton.setTooltip (HelpText::presetSteps);
    nextPresetButton.setTooltip (HelpText::presetSteps);
    presetLabel.setTooltip (HelpText::presetName);
    savePresetButton.setTooltip (HelpText::save);
    deletePresetButton.setTooltip (HelpText::deletePreset);

    tooltipWindow = std::make_unique<juce::TooltipWindow> (this);
    tooltipWindow->setLookAndFeel (&presetBarLookAndFeel);

    // The tip's box has rounded corners: what lies behind them shows. Like
    // a tip in a window of its own, it takes no mouse events: a pointer
    // moving over it still moves over the control beneath.
    tooltipWindow->setOpaque (false);
    tooltipWindow->setInterceptsMouseClicks (false, false);
}

void Tarnhowl2Editor::showGearMenu()
{
    juce::PopupMenu sizes;

    for (size_t row = 0; row < kWindowSizes.size(); ++row)
        sizes.addItem (static_cast<int> (row) + 1, kWindowSizes[row].name, true,
                       windowSizeIndex == static_cast<int> (row));

    // The sub-menu is shown with its parent's look.
    juce::PopupMenu menu;
    menu.setLookAndFeel (&presetBarLookAndFeel);
    menu.addSubMenu ("Size", sizes, true);
    menu.addSeparator();
    menu.addItem (kHelpItem, "Help");
    menu.addItem (kAboutItem, "About");

    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent (&gearButton)
                             .withPreferredPopupDirection (juce::PopupMenu::Options::PopupDirection::upwards);

    // Answered later: the window may have been closed by then.
    menu.showMenuAsync (
        options,
        [editor = juce::Component::SafePointer<Tarnhowl2Editor> (this), sizeTable = kWindowSizes] (int result)
        {
            auto* e = editor.getComponent();

            if (e == nullptr)
                return;

            if (result >= 1 && result <= static_cast<int> (sizeTable.size()))
            {
                const auto& size = sizeTable[static_cast<size_t> (result - 1)];
                e->windowSizeIndex = result - 1;
                e->setSize (size.width, size.height);

                // The window around the editor grows after the editor's own
                // repaint, which the framework keeps within the old size; on
                // Linux the part it grew by can then stay unpainted.
                juce::MessageManager::callAsync (
                    [editor]
                    {
                        if (auto* resized = editor.getComponent())
                            resized->getTopLevelComponent()->repaint();
                    });
            }
            else if (result == kHelpItem)
            {
                showOverWindow (e->helpPanel.get());
            }
            else if (result == kAboutItem)
            {
                showOverWindow (e->aboutPanel.get());
            }
        });
}

void Tarnhowl2Editor::closeOpenGearMenu()
{
    // A menu still up when the window closes would stay on the screen with
    // its button gone, drawn with a look that is about to be destroyed. The
    // menu windows drawn with this editor's look are its own.
    std::vector<juce::Component::SafePointer<juce::Component>> menus;
    auto& desktop = juce::Desktop::getInstance();

    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = desktop.getComponent (i); &window->getLookAndFeel() == &presetBarLookAndFeel)
            menus.emplace_back (window);

    // Its answer, 0, arrives later and finds the editor gone.
    for (auto& menu : menus)
    {
        if (menu == nullptr)
            continue;

        menu->setLookAndFeel (nullptr);
        menu->exitModalState (0);

        if (menu != nullptr)
            menu->setVisible (false);
    }
}

void Tarnhowl2Editor::showBypassOnLed()
{
    if (auto* parameter = boolParameter (processorRef.apvts, ParamIDs::bypass))
        led.setState (! parameter->get());
}

void Tarnhowl2Editor::updatePresetDisplay()
{
    const auto& manager = processorRef.presetManager;
    const int current = manager.currentPreset;

    presetDirty = manager.isPresetDirty();
    presetLabel.setText (nameOfPreset (manager, current));
    presetLabel.setDirty (presetDirty.load());
    deletePresetButton.setEnabled (current >= manager.numFactoryPresets);
}

void Tarnhowl2Editor::followPresetState()
{
    // Whatever changed the instance (the host's automation or program, a
    // restored session, a knob), the bar shows what plays; repainted only
    // when something shown differs.
    const auto& manager = processorRef.presetManager;
    const int current = manager.currentPreset;
    presetDirty = manager.isPresetDirty();

    if (presetLabel.getText() != nameOfPreset (manager, current) || presetLabel.isDirty() != presetDirty.load()
        || deletePresetButton.isEnabled() != (current >= manager.numFactoryPresets))
        updatePresetDisplay();

    markCurrentPresetInBrowser();
}

void Tarnhowl2Editor::markCurrentPresetInBrowser()
{
    if (! presetBrowser.isVisible())
        return;

    const int current = processorRef.presetManager.currentPreset;
    const int numFactory = processorRef.presetManager.numFactoryPresets;
    const bool isFactory = current < numFactory;
    const int index = isFactory ? current : current - numFactory;

    if (presetBrowser.currentIsFactory != isFactory || presetBrowser.currentIndex != index)
    {
        presetBrowser.currentIsFactory = isFactory;
        presetBrowser.currentIndex = index;
        presetBrowser.repaint();
    }
}

void Tarnhowl2Editor::changeListenerCallback (juce::ChangeBroadcaster*)
{
    followPresetState();
}

void Tarnhowl2Editor::loadAsThePlayer (const std::function<void()>& load)
{
    const int programBefore = processorRef.getCurrentProgram();

    // The parameter tree calls the listener inside each write of the load;
    // what it posts then does not touch the marker.
    suppressDirtyTracking = true;
    load();
    suppressDirtyTracking = false;

    // A factory preset picked here is the host's program too.
    if (processorRef.getCurrentProgram() != programBefore)
        processorRef.updateHostDisplay (juce::AudioProcessorListener::ChangeDetails().withProgramChanged (true));
}

void Tarnhowl2Editor::refreshPresetDisplay()
{
    updatePresetDisplay();

    if (presetBrowser.isVisible())
        openBrowser();

    showPresetsFileNotice();
}

void Tarnhowl2Editor::showPresetsFileNotice()
{
    if (const auto notice = processorRef.presetManager.takePresetsFileNotice())
    {
        const auto text = PresetsFileNoticeText::of (*notice);
        showPluginDialog (text.title, text.message, "OK", {}, nullptr);
    }
}

void Tarnhowl2Editor::confirmDiscardUnsavedChanges (std::function<void()> action)
{
    // Asked about what plays now, which the bar then shows too.
    followPresetState();

    if (! presetDirty.load())
    {
        if (action)
            action();

        return;
    }

    showPluginDialog ("Unsaved Changes", "You have unsaved changes. Discard them and continue?", "Continue", "Cancel",
                      [action] (bool confirmed)
                      {
                          if (confirmed && action)
                              action();
                      });
}

void Tarnhowl2Editor::stepPreset (int step)
{
    if (processorRef.presetManager.presets.empty())
        return;

    // The index is read when the step runs, which may be after a question.
    confirmDiscardUnsavedChanges (
        [this, step]
        {
            auto& manager = processorRef.presetManager;
            const int count = static_cast<int> (manager.presets.size());

            if (count == 0)
                return;

            const int current = manager.currentPreset;
            const int target = step > 0 ? (current + 1) % count : (current + count - 1) % count;
            loadAsThePlayer ([&manager, target] { manager.loadPreset (target); });
            refreshPresetDisplay();
        });
}

void Tarnhowl2Editor::saveUnder (const juce::String& name)
{
    // A save stores the values without changing any, so nothing is suppressed.
    processorRef.presetManager.savePreset (name);
    refreshPresetDisplay();
}

void Tarnhowl2Editor::saveCurrentPreset()
{
    const auto& manager = processorRef.presetManager;
    const int current = manager.currentPreset;

    // A blank answer (or any way of cancelling) is an empty name.
    const auto saveUnderAnswer = [this] (const juce::String& name)
    {
        if (name.isNotEmpty())
            saveUnder (name);
    };

    if (current < manager.numFactoryPresets)
    {
        showNamePrompt ("Save as User Preset", "Enter a name for the new user preset:", {}, saveUnderAnswer);
        return;
    }

    const auto name = nameOfPreset (manager, current);
    const auto named = manager.getSelection();

    showPluginDialog ("Overwrite Preset", "Overwrite '" + name + "'?", "Yes", "No",
                      [this, name, named, saveUnderAnswer] (bool overwrite)
                      {
                          // Either answer concerns the preset that the
                          // question named; once another is current (the
                          // host may have changed the program), it is dropped.
                          if (! processorRef.presetManager.isStillSelected (named))
                              return;

                          if (overwrite)
                          {
                              // That very preset, not the first of its name.
                              processorRef.presetManager.overwritePreset (named.index);
                              refreshPresetDisplay();
                          }
                          else
                              showNamePrompt ("Save as New Preset", "Enter a name for the new preset:",
                                              unusedCopyName (processorRef.presetManager, name),
                                              [this, named, saveUnderAnswer] (const juce::String& copyName)
                                              {
                                                  // A copy of the preset named, or nothing.
                                                  if (processorRef.presetManager.isStillSelected (named))
                                                      saveUnderAnswer (copyName);
                                              });
                      });
}

void Tarnhowl2Editor::deleteCurrentPreset()
{
    const auto& manager = processorRef.presetManager;
    const int current = manager.currentPreset;

    // Only reachable when the host changed the program since the last
    // refresh: the button is disabled while a factory preset is current.
    if (current < manager.numFactoryPresets)
    {
        showPluginDialog ("Cannot Delete", "Factory presets cannot be deleted.", "OK", {}, nullptr);
        return;
    }

    const auto name = nameOfPreset (manager, current);
    const auto named = manager.getSelection();

    showPluginDialog ("Delete Preset", "Delete '" + name + "'? This cannot be undone.", "Yes", "No",
                      [this, named] (bool confirmed)
                      {
                          if (! confirmed)
                              return;

                          // Only the preset that the question named, and only
                          // while it is still the current one.
                          auto& presets = processorRef.presetManager;

                          if (presets.isStillSelected (named))
                              presets.deletePreset (named.index);

                          refreshPresetDisplay();
                      });
}

void Tarnhowl2Editor::openBrowser()
{
    const auto& manager = processorRef.presetManager;
    const int current = manager.currentPreset;
    const int numFactory = manager.numFactoryPresets;
    const auto factoryEnd =
        manager.presets.begin() + std::clamp (numFactory, 0, static_cast<int> (manager.presets.size()));

    presetBrowser.factoryPresets.assign (manager.presets.begin(), factoryEnd);
    presetBrowser.userPresets.assign (factoryEnd, manager.presets.end());
    presetBrowser.currentIsFactory = current < numFactory;
    presetBrowser.currentIndex = current < numFactory ? current : current - numFactory;

    if (current >= numFactory)
    {
        presetBrowser.selectedLeft = PresetBrowserPanel::userRowId;
    }
    else if (current >= 0 && static_cast<size_t> (current) < presetBrowser.factoryPresets.size())
    {
        const auto& category = presetBrowser.factoryPresets[static_cast<size_t> (current)].category;
        presetBrowser.selectedLeft = category == "Vintage"  ? PresetBrowserPanel::vintageRowId
                                     : category == "Modern" ? PresetBrowserPanel::modernRowId
                                     : category == "Open"   ? PresetBrowserPanel::openRowId
                                                            : PresetBrowserPanel::factoryRowId;
    }

    presetBrowser.rebuildLeftRows();
    presetBrowser.rebuildRightItems();
    presetBrowser.repaint();

    if (auto* parent = presetBrowser.getParentComponent())
        presetBrowser.setBounds (0, 0, parent->getWidth(), parent->getHeight());

    presetBrowser.setVisible (true);
    presetBrowser.toFront (true);

    // Only a component on the screen can take the focus (an editor drawn
    // into a picture is not).
    if (presetBrowser.isShowing())
        presetBrowser.grabKeyboardFocus();
}

void Tarnhowl2Editor::pickPreset (bool isFactory, int index)
{
    // The browser marks the row pressed; until it is loaded (the question may
    // be answered "Cancel"), the preset that plays stays marked.
    markCurrentPresetInBrowser();

    confirmDiscardUnsavedChanges (
        [this, isFactory, index]
        {
            auto& manager = processorRef.presetManager;
            const int listIndex = manager.numFactoryPresets + index;

            loadAsThePlayer (
                [&manager, isFactory, index, listIndex]
                {
                    if (isFactory)
                        manager.loadFactoryPreset (index);
                    else if (index >= 0 && listIndex < static_cast<int> (manager.presets.size()))
                        manager.loadPreset (listIndex);
                });

            updatePresetDisplay();
            presetBrowser.setVisible (false);
        });
}

void Tarnhowl2Editor::showPluginDialog (const juce::String& title, const juce::String& message,
                                        const juce::String& confirmText, const juce::String& cancelText,
                                        std::function<void (bool)> onResult)
{
    auto dialog = std::make_unique<PluginDialog> (title, message, confirmText, cancelText);

    if (pluginDialog != nullptr)
        pluginDialog->onResult = nullptr;

    retireDialog (std::exchange (pluginDialog, std::move (dialog)));
    pluginDialog->setLookAndFeel (&presetBarLookAndFeel);
    pluginDialog->onResult = std::move (onResult);
    showDialog (*pluginDialog);
}

void Tarnhowl2Editor::showNamePrompt (const juce::String& title, const juce::String& message,
                                      const juce::String& initialText,
                                      std::function<void (const juce::String&)> onResult)
{
    auto prompt = std::make_unique<NamePromptDialog> (title, message, initialText);

    if (namePromptDialog != nullptr)
        namePromptDialog->onResult = nullptr;

    retireDialog (std::exchange (namePromptDialog, std::move (prompt)));
    namePromptDialog->setLookAndFeel (&presetBarLookAndFeel);
    namePromptDialog->onResult = std::move (onResult);
    showDialog (*namePromptDialog);
}

void Tarnhowl2Editor::showDialog (juce::Component& dialog)
{
    addChildComponent (dialog);
    overlayFocusTrap.watch (dialog);
    dialog.setBounds (0, 0, getWidth(), getHeight());
    dialog.resized();
    dialog.setVisible (true);
    dialog.toFront (true);
}

void Tarnhowl2Editor::retireDialog (std::unique_ptr<juce::Component> dialog)
{
    // The dialog may be the one whose answer is running right now: taken out
    // of sight and out of the window at once, it is destroyed only after
    // that answer has returned.
    if (dialog == nullptr)
        return;

    dialog->setVisible (false);
    removeChildComponent (dialog.get());
    retiredDialogs.push_back (std::move (dialog));

    if (retiredDialogs.size() == 1)
        juce::MessageManager::callAsync (
            [editor = weakThis]
            {
                if (auto* e = editor.getComponent())
                    e->releaseRetiredDialogs();
            });
}

void Tarnhowl2Editor::releaseRetiredDialogs()
{
    for (auto& dialog : retiredDialogs)
        dialog->setLookAndFeel (nullptr);

    retiredDialogs.clear();
}

void Tarnhowl2Editor::parameterChanged (const juce::String& parameterID, float newValue)
{
    // Any thread. Only posts: the controls and the flags belong to the message
    // thread. A preset being applied, by this editor or by the host's program
    // change, refreshes the bar itself once it is done.
    const bool suppressed = suppressDirtyTracking.load() || processorRef.presetManager.isPresetChangeInProgress();

    juce::MessageManager::callAsync (
        [editor = weakThis, id = parameterID, newValue, suppressed]
        {
            if (auto* e = editor.getComponent())
                e->applyParameterChange (id, newValue, suppressed);
        });
}

void Tarnhowl2Editor::applyParameterChange (const juce::String& parameterID, float newValue, bool suppressed)
{
    if (parameterID == ParamIDs::bypass)
    {
        // The footswitch shows the posted value, the LED the value of now.
        footswitch.setState (newValue >= 0.5f);
        showBypassOnLed();
    }
    else if (parameterID == ParamIDs::bypassMode)
    {
        bypassModeToggle.setState (truncated (newValue) == BypassMode::hard);
    }
    else if (parameterID == ParamIDs::diodeMode)
    {
        diodeModeSelector.setIndex (truncated (newValue));
    }
    else if (parameterID == ParamIDs::oversampling)
    {
        oversamplingSelector.setIndex (truncated (newValue));
    }

    // Bypassing is playing the pedal, not changing the preset.
    if (! suppressed && parameterID != ParamIDs::bypass)
        followPresetState();
}

void Tarnhowl2Editor::paint (juce::Graphics& g)
{
    const int width = getWidth();
    const int height = getHeight();
    const int bar = EditorLayout::presetBarHeight (height);

    g.fillAll (juce::Colours::black);

    if (! baseplateSheet.frames.empty())
    {
        const auto& baseplate = baseplateSheet.frames.front();
        const int bodyHeight = std::max (0, height - bar);

        if (baseplate.getWidth() == 0 || baseplate.getHeight() == 0)
            g.drawImageTransformed (baseplate, {});
        else
            g.drawImageTransformed (baseplate,
                                    juce::AffineTransform::scale (
                                        static_cast<float> (width) / static_cast<float> (baseplate.getWidth()),
                                        static_cast<float> (bodyHeight) / static_cast<float> (baseplate.getHeight()))
                                        .translated (0.0f, static_cast<float> (bar)));
    }

    const int barBottom = std::min (bar, height);
    g.setGradientFill (
        juce::ColourGradient (kBarTop, 0.0f, 0.0f, kBarBottom, 0.0f, static_cast<float> (barBottom), false));
    g.fillRect (0, 0, width, barBottom);

    if (width > 0)
    {
        g.setColour (kBarSeparator);
        g.fillRect (0, barBottom - 1, width, 1);
    }
}

void Tarnhowl2Editor::resized()
{
    resizedBody (getWidth(), getHeight());
}

void Tarnhowl2Editor::resizedBody (int width, int height)
{
    using namespace EditorLayout;

    driveKnob.setBounds (placeOnBody (kDriveKnob, width, height));
    toneKnob.setBounds (placeOnBody (kToneKnob, width, height));
    levelKnob.setBounds (placeOnBody (kLevelKnob, width, height));
    diodeModeSelector.setBounds (placeOnBody (kDiodeModeSelector, width, height));
    oversamplingSelector.setBounds (placeOnBody (kOversamplingSelector, width, height));
    bypassModeToggle.setBounds (placeOnBody (kBypassModeToggle, width, height));
    led.setBounds (placeOnBody (kLed, width, height));
    footswitch.setBounds (placeOnBody (kFootswitch, width, height));

    const auto bar = presetBar (width, height);
    gearButton.setBounds (bar.gear);
    deletePresetButton.setBounds (bar.remove);
    savePresetButton.setBounds (bar.save);
    prevPresetButton.setBounds (bar.previous);
    nextPresetButton.setBounds (bar.next);
    presetLabel.setBounds (bar.label);
    presetLabel.setFont (compat::plainFont (bar.labelFontHeight));

    // A shown overlay always covers the whole window; a hidden one is sized
    // when it is shown.
    for (auto* overlay : std::initializer_list<juce::Component*> { &presetBrowser, helpPanel.get(), aboutPanel.get(),
                                                                   pluginDialog.get(), namePromptDialog.get() })
        if (overlay != nullptr && overlay->isVisible())
            if (auto* parent = overlay->getParentComponent())
                overlay->setBounds (0, 0, parent->getWidth(), parent->getHeight());
}
