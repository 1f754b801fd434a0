/*
 * Builds the plug-in window. It loads the sprite sheets, adds the controls, the preset bar, the
 * overlays and a tooltip window, attaches the three knobs to their parameters, and registers for
 * parameter and current-preset changes before the first display update and sizing. Parameter
 * changes go to the parameter binding; preset broadcasts and clicks go to the preset display and
 * commands; dialogs go to the dialog host. The destructor first unregisters both listeners, then
 * detaches the shared look-and-feel from every component that took it, then closes menus and
 * releases retired dialogs before the members are destroyed.
 */
#include "Tarnhowl2Editor.h"

#include "EditorLayout.h"
#include "HelpText.h"
#include "JuceCompat.h"
#include "Palette.h"
#include "ResourceFolder.h"
#include "controls/SpriteSheetLoader.h"
#include "engine/ParameterIDs.h"

#include <algorithm>
#include <utility>

namespace
{
    const juce::Colour kBarTop { Palette::kSurface };
    const juce::Colour kBarBottom { Palette::kDeep };
    const juce::Colour kBarSeparator { Palette::kSeparator };
}

Tarnhowl2Editor::Tarnhowl2Editor (Tarnhowl2Processor& p) : juce::AudioProcessorEditor (p), processorRef (p)
{
    // Pictures are loaded before any control is added, so each control has its frames before it is
    // first painted.
    loadPictures();

    for (auto* control :
         std::initializer_list<juce::Component*> { &driveKnob, &toneKnob, &levelKnob, &diodeModeSelector,
                                                   &oversamplingSelector, &bypassModeToggle, &footswitch, &led })
        addAndMakeVisible (control);

    // Set before the first paint, because the look-and-feel chooses the gear's larger glyph by
    // this ID.
    gearButton.setComponentID (PresetBarLookAndFeel::kGearButtonID);

    for (auto* button : { &gearButton, &prevPresetButton, &nextPresetButton, &savePresetButton, &deletePresetButton })
    {
        button->setLookAndFeel (&presetBarLookAndFeel);
        addAndMakeVisible (button);
    }

    presetLabel.onClick = [this] { openBrowser(); };
    addAndMakeVisible (presetLabel);

    presetBrowser.setWantsKeyboardFocus (true);
    presetBrowser.onClose = [this] { presetBrowser.setVisible (false); };
    // The browser reports only an index; loading it, with any confirmation, is left to the preset
    // commands.
    presetBrowser.onPresetChosen = [this] (int presetIndex) { presetCommands.pick (presetIndex); };
    addChildComponent (presetBrowser);
    // Each overlay is added hidden and handed to the focus trap, so keys stay inside it while it
    // is shown.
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
    // The attachments give the knobs their parameters' ranges and values, and keep both sides in
    // step from here on.
    driveAttachment = std::make_unique<Attachment> (state, ParamIDs::drive, driveKnob);
    toneAttachment = std::make_unique<Attachment> (state, ParamIDs::tone, toneKnob);
    levelAttachment = std::make_unique<Attachment> (state, ParamIDs::level, levelKnob);

    wireSelectorsAndToggles();

    // Listening starts only once every control is wired, so a change that arrives at once finds
    // them ready; the destructor removes the same IDs.
    for (const auto* id : ParameterBinding::kListenedParameterIDs)
        state.addParameterListener (id, this);

    processorRef.presetManager.currentPresetChanges.addChangeListener (this);

    wirePresetBar();
    giveTooltips();
    // The LED and the preset display show the current state before the first layout.
    parameterBinding.showBypassOnLed();
    updatePresetDisplay();
    // setSize comes after every child exists, because it triggers resized, which places them all.
    const auto& initialSize = EditorLayout::kWindowSizes[static_cast<size_t> (EditorLayout::kDefaultWindowSize)];
    setSize (initialSize.width, initialSize.height);
    presetCommands.showPresetsFileNotice();
}

Tarnhowl2Editor::~Tarnhowl2Editor()
{
    // Removing the listener waits for a call in progress on another thread;
    // after this no new update is posted.
    for (const auto* id : ParameterBinding::kListenedParameterIDs)
        processorRef.apvts.removeParameterListener (id, this);

    // Stops the current-preset broadcasts too, so none reaches the preset display during teardown.
    processorRef.presetManager.currentPresetChanges.removeChangeListener (this);

    // The look-and-feel is destroyed before the components that use it.
    for (auto* button : { &gearButton, &prevPresetButton, &nextPresetButton, &savePresetButton, &deletePresetButton })
        button->setLookAndFeel (nullptr);

    // The name prompt is null until one has been shown, hence the check.
    for (auto* overlay : std::initializer_list<juce::Component*> { helpPanel.get(), aboutPanel.get(),
                                                                   pluginDialog.get(), namePromptDialog.get() })
        if (overlay != nullptr)
            overlay->setLookAndFeel (nullptr);

    if (tooltipWindow != nullptr)
        tooltipWindow->setLookAndFeel (nullptr);

    // Open gear menus and dialogs left from earlier requests are dealt with while the members they
    // refer to still exist.
    gearMenu.closeOpenMenus();
    dialogHost.releaseRetiredDialogs();
}

// Every sheet is queued first and then loaded by one run with the loader's default thread count.
// Only afterwards does each control get a pointer to its sheet's frames. The sheets are declared
// before the controls, so they outlive the pointers.
void Tarnhowl2Editor::loadPictures()
{
    const auto folder = resourceFolderFor (processorRef.wrapperType);

    SpriteSheetLoader loader;
    loader.addPicture (baseplateSheet, folder.getChildFile ("baseplate.png"));

    // Each animated control loads from a folder of frames named after it; the baseplate is a
    // single picture.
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

void Tarnhowl2Editor::wirePresetBar()
{
    // The gear menu and the preset commands are assigned here.
    gearButton.onClick = [this] { showGearMenu(); };
    prevPresetButton.onClick = [this] { presetCommands.step (-1); };
    nextPresetButton.onClick = [this] { presetCommands.step (1); };
    savePresetButton.onClick = [this] { presetCommands.save(); };
    deletePresetButton.onClick = [this] { presetCommands.deleteCurrent(); };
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
    // Both arrow buttons share one description.
    prevPresetButton.setTooltip (HelpText::presetSteps);
    nextPresetButton.setTooltip (HelpText::presetSteps);
    presetLabel.setTooltip (HelpText::presetName);
    savePresetButton.setTooltip (HelpText::save);
    deletePresetButton.setTooltip (HelpText::deletePreset);

    // Made with the editor as its parent, so it is a child component. It uses the preset bar look,
    // which makes its bounds and drawing come from getTooltipBounds and drawTooltip.
    tooltipWindow = std::make_unique<juce::TooltipWindow> (this);
    tooltipWindow->setLookAndFeel (&presetBarLookAndFeel);

    // The tip's box has rounded corners: what lies behind them shows. Like
    // a tip in a window of its own, it takes no mouse events: a pointer
    // moving over it still moves over the control beneath.
    tooltipWindow->setOpaque (false);
    tooltipWindow->setInterceptsMouseClicks (false, false);
}

void Tarnhowl2Editor::wireSelectorsAndToggles()
{
    parameterBinding.wireSelectorsAndToggles();
}

void Tarnhowl2Editor::parameterChanged (const juce::String& parameterID, float newValue)
{
    // Runs on whatever thread changed the parameter; the editor adds nothing to the binding's
    // handling.
    parameterBinding.parameterChanged (parameterID, newValue);
}

void Tarnhowl2Editor::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // The source is not checked, since the current-preset notifier is the only broadcaster this
    // editor registers with.
    presetDisplay.follow();
}

void Tarnhowl2Editor::updatePresetDisplay()
{
    presetDisplay.update();
}

void Tarnhowl2Editor::openBrowser()
{
    presetDisplay.openBrowser();
}

void Tarnhowl2Editor::confirmDiscardUnsavedChanges (std::function<void()> action)
{
    presetCommands.confirmDiscardUnsavedChanges (std::move (action));
}

void Tarnhowl2Editor::showPluginDialog (const juce::String& title, const juce::String& message,
                                        const juce::String& confirmText, const juce::String& cancelText,
                                        std::function<void (bool)> onResult)
{
    dialogHost.showPluginDialog (title, message, confirmText, cancelText, std::move (onResult));
}

void Tarnhowl2Editor::showNamePrompt (const juce::String& title, const juce::String& message,
                                      const juce::String& initialText,
                                      std::function<void (const juce::String&)> onResult)
{
    dialogHost.showNamePrompt (title, message, initialText, std::move (onResult));
}

void Tarnhowl2Editor::showGearMenu()
{
    gearMenu.show (helpPanel.get(), aboutPanel.get());
}

// Fills with black, stretches the first baseplate frame over the body below the bar, then draws
// the bar's vertical gradient with a 1 px separator on its bottom row.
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

        // A zero-sized frame is drawn untransformed, so the scale below never divides by zero.
        if (baseplate.getWidth() == 0 || baseplate.getHeight() == 0)
            g.drawImageTransformed (baseplate, {});
        else
            g.drawImageTransformed (baseplate,
                                    juce::AffineTransform::scale (
                                        static_cast<float> (width) / static_cast<float> (baseplate.getWidth()),
                                        static_cast<float> (bodyHeight) / static_cast<float> (baseplate.getHeight()))
                                        .translated (0.0f, static_cast<float> (bar)));
    }

    // In a window shorter than the bar, the gradient and separator stop at the window's bottom
    // edge.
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

// Places the pedal's controls at EditorLayout's body positions for this size and the bar's pieces
// by presetBar; the label's font height is reapplied on each resize so it scales with the bar.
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
