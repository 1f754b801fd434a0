// What opening the editor costs: decoding each picture set one after another
// (the folder loader), decoding them all serially and on several threads (the
// editor's loader), constructing the whole editor as a host does (with and
// without its pictures), drawing it at each window size, and the time until a
// window shows it: the first window of a fresh process (framework start-up
// and fresh memory included) and a window opened again. Counters give the
// decoded memory. Run it pinned to fewer cores (taskset -c 0,1) to see a
// smaller machine, and under xvfb-run for the window cases.
//
// The program sits in a folder laid out like a plug-in bundle with the
// pictures in its resource folder (cmake/Pictures.cmake), so the editor finds
// them as inside a plug-in; the picture sets are read from the same place.

#include "EditorWindow.h"
#include "FreshProcessWindow.h"
#include "editor/EditorLayout.h"
#include "editor/ResourceFolder.h"
#include "editor/Tarnhowl2Editor.h"
#include "editor/controls/SpriteSheetLoader.h"
#include "engine/PluginProcessor.h"
#include "tools/screenshot/ComponentPicture.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
    const char* const kFolders[] {
        "Knob_Drive",        "Knob_Tone",  "Knob_Level", "Selector_DiodeMode", "Selector_Oversampling",
        "Toggle_BypassMode", "Footswitch", "LED"
    };

    juce::File pictures()
    {
        return resourceFolderFor (juce::AudioProcessor::wrapperType_VST3);
    }

    double megabytes (const std::vector<juce::Image>& frames)
    {
        double bytes = 0.0;
        for (const auto& frame : frames)
            bytes += static_cast<double> (frame.getWidth()) * frame.getHeight() * 4.0;
        return bytes / (1024.0 * 1024.0);
    }

    void setCounters (benchmark::State& state, double decodedMegabytes, size_t frames)
    {
        state.counters["decoded_MB"] = decodedMegabytes;
        state.counters["frames"] = static_cast<double> (frames);
    }

    // One picture set through the folder loader as one loader does it: one
    // file after another on the calling thread.
    void DecodePictureSet (benchmark::State& state, const char* folder)
    {
        SpriteSheet sheet;

        for (auto _ : state)
            sheet.loadFromDirectory (pictures().getChildFile (folder));

        setCounters (state, megabytes (sheet.frames), sheet.frames.size());
    }

    void DecodeBaseplate (benchmark::State& state)
    {
        SpriteSheet sheet;

        for (auto _ : state)
        {
            sheet.frames.clear();
            auto image = juce::ImageFileFormat::loadFrom (pictures().getChildFile ("baseplate.png"));
            if (image.isValid())
                sheet.frames.push_back (image);
        }

        setCounters (state, megabytes (sheet.frames), sheet.frames.size());
    }

    // Every picture of one editor through the editor's loader, on 1 to 8 threads.
    void DecodeEverything (benchmark::State& state)
    {
        const auto threads = static_cast<int> (state.range (0));
        std::vector<SpriteSheet> sheets (std::size (kFolders) + 1);

        for (auto _ : state)
        {
            SpriteSheetLoader loader;
            loader.addPicture (sheets[0], pictures().getChildFile ("baseplate.png"));

            for (size_t i = 0; i < std::size (kFolders); ++i)
                loader.addFolder (sheets[i + 1], pictures().getChildFile (kFolders[i]));

            loader.run (threads);
        }

        double decoded = 0.0;
        size_t frames = 0;
        for (const auto& sheet : sheets)
        {
            decoded += megabytes (sheet.frames);
            frames += sheet.frames.size();
        }
        setCounters (state, decoded, frames);
    }

    // The host opening the view: createEditorIfNeeded, timed up to its return
    // (the window appears at Medium); closing it is not timed.
    void ConstructEditor (benchmark::State& state)
    {
        Tarnhowl2Processor processor;
        double decoded = 0.0;
        size_t frames = 0;

        for (auto _ : state)
        {
            std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());

            state.PauseTiming();
            auto& e = dynamic_cast<Tarnhowl2Editor&> (*editor);
            decoded = 0.0;
            frames = 0;
            for (const auto* sheet :
                 { &e.baseplateSheet, &e.knobDriveSheet, &e.knobToneSheet, &e.knobLevelSheet, &e.selectorDiodeModeSheet,
                   &e.selectorOversamplingSheet, &e.toggleBypassModeSheet, &e.footswitchSheet, &e.ledSheet })
            {
                decoded += megabytes (sheet->frames);
                frames += sheet->frames.size();
            }
            processor.editorBeingDeleted (editor.get());
            editor.reset();
            state.ResumeTiming();
        }

        setCounters (state, decoded, frames);
        state.counters["threads"] = SpriteSheetLoader::defaultThreadCount();
    }

    // The same for an editor that finds no pictures (it takes its processor
    // for an LV2 one, whose resource folder is beside this program, where
    // there is none): what constructing costs besides decoding.
    void ConstructEditorWithoutPictures (benchmark::State& state)
    {
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_LV2);
        Tarnhowl2Processor processor;
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);

        for (auto _ : state)
        {
            std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());

            state.PauseTiming();
            if (! dynamic_cast<Tarnhowl2Editor&> (*editor).baseplateSheet.frames.empty())
                state.SkipWithError ("the editor found pictures");
            processor.editorBeingDeleted (editor.get());
            editor.reset();
            state.ResumeTiming();
        }
    }

    double millisecondsBetween (bench::Clock::time_point from, bench::Clock::time_point to)
    {
        return std::chrono::duration<double, std::milli> (to - from).count();
    }

    // The first window of a fresh process, from the moment before the
    // process is spawned to the window's first full paint. Each iteration is
    // a process of its own; the counters say when, in the same milliseconds,
    // the program was running, the framework started, the processor and the
    // editor created.
    void OpenFirstWindowOfFreshProcess (benchmark::State& state)
    {
        if (! bench::haveDisplay())
        {
            state.SkipWithError ("needs a display: run under xvfb-run");
            return;
        }

        bench::FirstWindowTimes sum;
        double runs = 0.0;

        for (auto _ : state)
        {
            const auto times = bench::openFirstWindowInFreshProcess();

            if (! times)
            {
                state.SkipWithError ("the fresh process opened no window");
                return;
            }

            state.SetIterationTime (times->firstPainted / 1000.0);
            sum.mainEntered += times->mainEntered;
            sum.frameworkStarted += times->frameworkStarted;
            sum.processorCreated += times->processorCreated;
            sum.editorCreated += times->editorCreated;
            sum.decodingThreads = times->decodingThreads;
            runs += 1.0;
        }

        state.counters["main_ms"] = sum.mainEntered / runs;
        state.counters["framework_ms"] = sum.frameworkStarted / runs;
        state.counters["processor_ms"] = sum.processorCreated / runs;
        state.counters["editor_ms"] = sum.editorCreated / runs;
        state.counters["threads"] = sum.decodingThreads;
    }

    // The window opened again in a process that has shown it once: from
    // createEditorIfNeeded to the window's first full paint.
    void OpenWindowAgain (benchmark::State& state)
    {
        if (! bench::haveDisplay())
        {
            state.SkipWithError ("needs a display: run under xvfb-run");
            return;
        }

        Tarnhowl2Processor processor;

        if (! bench::openEditorWindow (processor))
        {
            state.SkipWithError ("no window appeared");
            return;
        }

        int threads = 0;

        for (auto _ : state)
        {
            const auto opened = bench::Clock::now();
            const auto opening = bench::openEditorWindow (processor);

            if (! opening)
            {
                state.SkipWithError ("no window appeared");
                return;
            }

            state.SetIterationTime (millisecondsBetween (opened, opening->firstPainted) / 1000.0);
            threads = opening->decodingThreads;
        }

        state.counters["threads"] = threads;
    }

    // One full repaint of the editor at the gear menu's window size of that row.
    void PaintEditor (benchmark::State& state, size_t row)
    {
        const auto& size = EditorLayout::kWindowSizes[row];
        Tarnhowl2Processor processor;
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
        editor->setSize (size.width, size.height);

        for (auto _ : state)
            benchmark::DoNotOptimize (tarnhowl::renderComponent (*editor));

        processor.editorBeingDeleted (editor.get());
    }
}

BENCHMARK_CAPTURE (DecodePictureSet, Knob_Drive, "Knob_Drive")->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (DecodePictureSet, Knob_Tone, "Knob_Tone")->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (DecodePictureSet, Knob_Level, "Knob_Level")->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (DecodePictureSet, Selector_DiodeMode, "Selector_DiodeMode")->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (DecodePictureSet, Selector_Oversampling, "Selector_Oversampling")->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (DecodePictureSet, Toggle_BypassMode, "Toggle_BypassMode")->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (DecodePictureSet, Footswitch, "Footswitch")->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (DecodePictureSet, LED, "LED")->Unit (benchmark::kMillisecond);
BENCHMARK (DecodeBaseplate)->Unit (benchmark::kMillisecond);
BENCHMARK (DecodeEverything)
    ->ArgName ("threads")
    ->Arg (1)
    ->Arg (2)
    ->Arg (4)
    ->Arg (8)
    ->Unit (benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK (ConstructEditor)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (ConstructEditorWithoutPictures)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE (PaintEditor, Small, size_t { 0 })->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (PaintEditor, Medium, size_t { 1 })->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (PaintEditor, Large, size_t { 2 })->Unit (benchmark::kMillisecond);
// Each repetition one window, so that the spread shows.
BENCHMARK (OpenFirstWindowOfFreshProcess)
    ->Unit (benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations (1)
    ->Repetitions (10);
BENCHMARK (OpenWindowAgain)->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (1)->Repetitions (10);
