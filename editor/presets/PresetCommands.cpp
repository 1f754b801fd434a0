#include "PresetCommands.h"

#include "PresetsFileNoticeText.h"

#include <algorithm>

namespace
{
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

PresetCommands::PresetCommands (PresetManager& presetManager, juce::AudioProcessor& processorToTell,
                                PresetDisplay& presetDisplay, Questions& questionsToAsk,
                                std::atomic<bool>& suppressWhileLoading)
    : presets (presetManager),
      processor (processorToTell),
      display (presetDisplay),
      questions (questionsToAsk),
      suppressDirtyTracking (suppressWhileLoading)
{
}

void PresetCommands::step (int step)
{
    if (presets.presets.empty())
        return;

    // The index is read when the step runs, which may be after a question.
    confirmDiscardUnsavedChanges (
        [this, step]
        {
            const int count = static_cast<int> (presets.presets.size());

            if (count == 0)
                return;

            const int current = presets.currentPreset;
            loadAsThePlayer (step > 0 ? (current + 1) % count : (current + count - 1) % count);
            refresh();
        });
}

void PresetCommands::save()
{
    const int current = presets.currentPreset;

    // A blank answer (or any way of cancelling) is an empty name.
    const auto saveUnderAnswer = [this] (const juce::String& name)
    {
        if (name.isNotEmpty())
            saveUnder (name);
    };

    if (current < presets.numFactoryPresets)
    {
        questions.showNamePrompt ("Save as User Preset", "Enter a name for the new user preset:", {}, saveUnderAnswer);
        return;
    }

    const auto name = PresetDisplay::nameOf (presets, current);
    const auto named = presets.getSelection();

    questions.showPluginDialog ("Overwrite Preset", "Overwrite '" + name + "'?", "Yes", "No",
                                [this, name, named, saveUnderAnswer] (bool overwrite)
                                {
                                    // Either answer concerns the preset that the question named; once
                                    // another is current (the host may have changed the program), it
                                    // is dropped.
                                    if (! presets.isStillSelected (named))
                                        return;

                                    if (overwrite)
                                    {
                                        // That very preset, not the first of its name.
                                        presets.overwritePreset (named.index);
                                        refresh();
                                    }
                                    else
                                        questions.showNamePrompt (
                                            "Save as New Preset",
                                            "Enter a name for the new preset:", unusedCopyName (presets, name),
                                            [this, named, saveUnderAnswer] (const juce::String& copyName)
                                            {
                                                // A copy of the preset named, or nothing.
                                                if (presets.isStillSelected (named))
                                                    saveUnderAnswer (copyName);
                                            });
                                });
}

void PresetCommands::deleteCurrent()
{
    const int current = presets.currentPreset;

    // Only reachable when the host changed the program since the last
    // refresh: the button is disabled while a factory preset is current.
    if (current < presets.numFactoryPresets)
    {
        questions.showPluginDialog ("Cannot Delete", "Factory presets cannot be deleted.", "OK", {}, nullptr);
        return;
    }

    const auto name = PresetDisplay::nameOf (presets, current);
    const auto named = presets.getSelection();

    questions.showPluginDialog ("Delete Preset", "Delete '" + name + "'? This cannot be undone.", "Yes", "No",
                                [this, named] (bool confirmed)
                                {
                                    if (! confirmed)
                                        return;

                                    // Only the preset that the question named,
                                    // and only while it is still the current one.
                                    if (presets.isStillSelected (named))
                                        presets.deletePreset (named.index);

                                    refresh();
                                });
}

void PresetCommands::pick (int presetIndex)
{
    // The browser marks the row pressed; until it is loaded (the question may
    // be answered "Cancel"), the preset that plays stays marked.
    display.markCurrentPresetInBrowser();

    confirmDiscardUnsavedChanges (
        [this, presetIndex]
        {
            loadAsThePlayer (presetIndex);
            display.update();
            display.closeBrowser();
        });
}

void PresetCommands::confirmDiscardUnsavedChanges (std::function<void()> action)
{
    // Asked about what plays now, which the bar then shows too.
    display.follow();

    if (! display.isDirty())
    {
        if (action)
            action();

        return;
    }

    questions.showPluginDialog ("Unsaved Changes", "You have unsaved changes. Discard them and continue?", "Continue",
                                "Cancel",
                                [action] (bool confirmed)
                                {
                                    if (confirmed && action)
                                        action();
                                });
}

void PresetCommands::showPresetsFileNotice()
{
    if (const auto notice = presets.takePresetsFileNotice())
    {
        const auto text = PresetsFileNoticeText::of (*notice);
        questions.showPluginDialog (text.title, text.message, "OK", {}, nullptr);
    }
}

void PresetCommands::saveUnder (const juce::String& name)
{
    // A save stores the values without changing any, so nothing is suppressed.
    presets.savePreset (name);
    refresh();
}

void PresetCommands::refresh()
{
    display.refresh();
    showPresetsFileNotice();
}

void PresetCommands::loadAsThePlayer (int presetIndex)
{
    const int programBefore = processor.getCurrentProgram();

    // The parameter tree calls the listener inside each write of the load;
    // what it posts then does not touch the marker.
    suppressDirtyTracking = true;
    presets.loadPreset (presetIndex);
    suppressDirtyTracking = false;

    // A factory preset picked here is the host's program too.
    if (processor.getCurrentProgram() != programBefore)
        processor.updateHostDisplay (juce::AudioProcessorListener::ChangeDetails().withProgramChanged (true));
}
