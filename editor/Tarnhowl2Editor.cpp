#include "Tarnhowl2Editor.h"

#include "EditorLayout.h"
#include "JuceCompat.h"
#include "ResourceFolder.h"
#include "controls/SpriteDrawing.h"
#include "controls/SpriteSheetLoader.h"
#include "engine/ParameterIDs.h"

#include <array>
#include <vector>

namespace
{
    constexpr int kInitialWidth = 450;
    constexpr int kInitialHeight = 780;
    constexpr int kSelectorPositions = 3;

    // The order in which the editor listens to the parameters, and stops.
    constexpr std::array<const char*, 7> kListenedParameterIDs { ParamIDs::bypass,    ParamIDs::bypassMode,
                                                                 ParamIDs::diodeMode, ParamIDs::oversampling,
                                                                 ParamIDs::drive,     ParamIDs::tone,
                                                                 ParamIDs::level };

    // The window sizes that the gear menu offers; a new editor opens at the
    // second, Medium. The menu's item for row i is i + 1.
    struct WindowSize
    {
        const char* name;
        int width, height;
    };

    constexpr std::array<WindowSize, 3> kWindowSizes {
        { { "Small", 300, 520 }, { "Medium", 450, 780 }, { "Large", 600, 1040 } }
    };

    static_assert (kWindowSizes[1].width == kInitialWidth && kWindowSizes[1].height == kInitialHeight,
                   "a new editor opens at Medium");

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

    const juce::Colour kBarTop { 0xff1a1a1a };
    const juce::Colour kBarBottom { 0xff0d0d0d };
    const juce::Colour kBarSeparator { 0xff444444 };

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

    addAndMakeVisible (presetLabel);

    presetBrowser.setWantsKeyboardFocus (true);
    presetBrowser.onClose = [this] { presetBrowser.setVisible (false); };
    addChildComponent (presetBrowser);

    helpPanel = std::make_unique<HelpPanel>();
    helpPanel->setLookAndFeel (&presetBarLookAndFeel);
    helpPanel->onClose = [this] { helpPanel->setVisible (false); };
    addChildComponent (*helpPanel);

    aboutPanel = std::make_unique<AboutPanel>();
    aboutPanel->setLookAndFeel (&presetBarLookAndFeel);
    aboutPanel->onClose = [this] { aboutPanel->setVisible (false); };
    addChildComponent (*aboutPanel);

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

    wirePresetBar();
    showBypassOnLed();
    updatePresetDisplay();
    setSize (kInitialWidth, kInitialHeight);
}

Tarnhowl2Editor::~Tarnhowl2Editor()
{
    // Removing the listener waits for a call in progress on another thread;
    // after this no new update is posted.
    for (const auto* id : kListenedParameterIDs)
        processorRef.apvts.removeParameterListener (id, this);

    // The look-and-feel is destroyed before the components that use it.
    for (auto* button : { &gearButton, &prevPresetButton, &nextPresetButton, &savePresetButton, &deletePresetButton })
        button->setLookAndFeel (nullptr);

    for (auto* overlay : std::initializer_list<juce::Component*> { helpPanel.get(), aboutPanel.get(),
                                                                   pluginDialog.get(), namePromptDialog.get() })
        if (overlay != nullptr)
            overlay->setLookAndFeel (nullptr);

    closeOpenGearMenu();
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
    // The gear menu and the preset commands (with the label's click and the
    // browser's pick) are assigned here.
    gearButton.onClick = [this] { showGearMenu(); };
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
    const bool listed = current >= 0 && static_cast<size_t> (current) < manager.presets.size();

    presetLabel.setText (listed ? manager.presets[static_cast<size_t> (current)].name : juce::String ("--"));
    presetLabel.setDirty (presetDirty.load());
    deletePresetButton.setEnabled (current >= manager.numFactoryPresets);
}

void Tarnhowl2Editor::parameterChanged (const juce::String& parameterID, float newValue)
{
    // Any thread. Only posts: the controls and the flags belong to the message thread.
    const bool suppressed = suppressDirtyTracking.load();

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
        if (! presetDirty.exchange (true))
            presetLabel.setDirty (true);
}

void Tarnhowl2Editor::paint (juce::Graphics& g)
{
    const int width = getWidth();
    const int height = getHeight();
    const int bar = presetBarHeight (height);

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
