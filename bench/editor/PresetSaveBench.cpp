// What a save costs the window with a large library of user presets: the
// editor's whole save road ("Save", then "Yes" to overwriting the current
// user preset, with the browser open, and the repaint that follows), and
// each of its parts on its own: the read-merge-write of presets.xml (as this
// instance left the file, after another instance wrote it, or after a hand
// edit), the browser's refill, and the repaint. Run with a few presets and
// with 10,000.
//
// The presets file lives under the private HOME that the benchmark program
// makes for its run.

#include "editor/Tarnhowl2Editor.h"
#include "engine/ParameterIDs.h"
#include "engine/PluginProcessor.h"
#include "engine/PresetsFile.h"
#include "tests/helpers/FindButton.h"
#include "tools/screenshot/ComponentPicture.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
    juce::File presetsFile()
    {
        return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
            .getChildFile ("Kelvara/Tarnhowl2/presets.xml");
    }

    // A knob's value as the plug-in stores it, on the parameters' 0.001 steps.
    float knobValue (juce::Random& random)
    {
        return static_cast<float> (random.nextInt (1001)) / 1000.0f;
    }

    // A library of user presets with values that differ from one to the next,
    // as a player's would.
    void writeLibrary (int count)
    {
        std::vector<PresetRecord> presets;
        juce::Random random (count);

        for (int i = 0; i < count; ++i)
        {
            PresetRecord preset;
            preset.name = "User preset " + juce::String (i + 1);
            preset.values = { { ParamIDs::drive, knobValue (random) },
                              { ParamIDs::tone, knobValue (random) },
                              { ParamIDs::level, knobValue (random) },
                              { ParamIDs::diodeMode, static_cast<float> (random.nextInt (3)) },
                              { ParamIDs::oversampling, static_cast<float> (random.nextInt (3)) },
                              { ParamIDs::bypassMode, static_cast<float> (random.nextInt (2)) } };
            presets.push_back (std::move (preset));
        }

        presetsFile().getParentDirectory().createDirectory();
        presetsFile().replaceWithText (PresetsFile::toText (presets));
    }

    // An instance reading the library, its editor open at Medium with the
    // browser open on USER, a user preset in the middle of the list current.
    struct OpenEditor
    {
        explicit OpenEditor (int count)
        {
            writeLibrary (count);
            processor = std::make_unique<Tarnhowl2Processor>();
            editor.reset (dynamic_cast<Tarnhowl2Editor*> (processor->createEditorIfNeeded()));
            auto& manager = processor->presetManager;
            manager.loadPreset (manager.numFactoryPresets + count / 2);
            editor->updatePresetDisplay();
            editor->openBrowser();
        }

        ~OpenEditor()
        {
            processor->editorBeingDeleted (editor.get());
            editor.reset();
            processor.reset();
            presetsFile().getParentDirectory().deleteRecursively();
        }

        std::unique_ptr<Tarnhowl2Processor> processor;
        std::unique_ptr<Tarnhowl2Editor> editor;
    };

    void setPresetCounter (benchmark::State& state, const OpenEditor& open)
    {
        const auto& manager = open.processor->presetManager;
        state.counters["user_presets"] =
            static_cast<double> (manager.presets.size()) - static_cast<double> (manager.numFactoryPresets);
    }

    // "Save", "Yes", and the repaint of the window that follows.
    void SaveRoad (benchmark::State& state)
    {
        OpenEditor open (static_cast<int> (state.range (0)));
        auto& editor = *open.editor;

        for (auto _ : state)
        {
            editor.savePresetButton.onClick();
            auto* yes =
                editor.pluginDialog != nullptr ? testing_helpers::findButton (*editor.pluginDialog, "Yes") : nullptr;

            if (yes == nullptr)
            {
                state.SkipWithError ("no overwrite question");
                break;
            }

            yes->onClick();
            benchmark::DoNotOptimize (tarnhowl::renderComponent (editor));
        }

        if (! editor.presetBrowser.isVisible())
            state.SkipWithError ("the browser closed");

        setPresetCounter (state, open);
    }

    // The preset manager's save alone: the read-merge-write of presets.xml.
    void SaveToFile (benchmark::State& state)
    {
        OpenEditor open (static_cast<int> (state.range (0)));
        auto& manager = open.processor->presetManager;
        const auto name = manager.presets[static_cast<size_t> (manager.currentPreset)].name;

        for (auto _ : state)
            manager.savePreset (name);

        setPresetCounter (state, open);
    }

    // The same after another instance has written the file (a save of its
    // own to the first preset, which this instance does not list), so that
    // the save reads and parses it again.
    void SaveToFileWrittenByAnother (benchmark::State& state)
    {
        OpenEditor open (static_cast<int> (state.range (0)));
        auto& manager = open.processor->presetManager;
        const auto name = manager.presets[static_cast<size_t> (manager.currentPreset)].name;
        Tarnhowl2Processor other;
        const auto otherPreset = other.presetManager.numFactoryPresets;

        for (auto _ : state)
        {
            state.PauseTiming();
            auto* drive = other.apvts.getParameter (ParamIDs::drive);
            drive->setValueNotifyingHost (drive->getValue() > 0.5f ? 0.25f : 0.75f);
            other.presetManager.overwritePreset (otherPreset);
            state.ResumeTiming();

            manager.savePreset (name);
        }

        setPresetCounter (state, open);
    }

    // The same after the file was edited by hand (a blank line added after
    // the root): its text is not the program's own, so the framework's
    // parser reads it.
    void SaveToFileEditedByHand (benchmark::State& state)
    {
        OpenEditor open (static_cast<int> (state.range (0)));
        auto& manager = open.processor->presetManager;
        const auto name = manager.presets[static_cast<size_t> (manager.currentPreset)].name;

        for (auto _ : state)
        {
            state.PauseTiming();
            presetsFile().appendText ("\r\n");
            state.ResumeTiming();

            manager.savePreset (name);
        }

        setPresetCounter (state, open);
    }

    // The open browser filled again from the list, as after every save.
    void RefillBrowser (benchmark::State& state)
    {
        OpenEditor open (static_cast<int> (state.range (0)));

        for (auto _ : state)
            open.editor->openBrowser();

        setPresetCounter (state, open);
    }

    // The window drawn with the browser open over it.
    void RepaintWithBrowser (benchmark::State& state)
    {
        OpenEditor open (static_cast<int> (state.range (0)));

        for (auto _ : state)
            benchmark::DoNotOptimize (tarnhowl::renderComponent (*open.editor));

        setPresetCounter (state, open);
    }
}

BENCHMARK (SaveRoad)->ArgName ("presets")->Arg (10)->Arg (10000)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (SaveToFile)->ArgName ("presets")->Arg (10)->Arg (10000)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (SaveToFileWrittenByAnother)
    ->ArgName ("presets")
    ->Arg (10)
    ->Arg (10000)
    ->Unit (benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK (SaveToFileEditedByHand)
    ->ArgName ("presets")
    ->Arg (10)
    ->Arg (10000)
    ->Unit (benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK (RefillBrowser)->ArgName ("presets")->Arg (10)->Arg (10000)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (RepaintWithBrowser)
    ->ArgName ("presets")
    ->Arg (10)
    ->Arg (10000)
    ->Unit (benchmark::kMillisecond)
    ->UseRealTime();
