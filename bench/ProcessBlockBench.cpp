// The whole chain as a host drives it: processBlock at 48 kHz, mono in and
// stereo out, effect engaged with still settings, for each oversampling factor
// and two block sizes. Reports CPU time per second of audio and the real-time
// factor; "count/" cases run a fixed number of host samples once, for
// instruction counts per host sample under callgrind
// (tools/count-instructions.sh), engaged and fully bypassed.
//
// "factorChange/" measures what a block that applies a new oversampling factor
// costs on the audio thread (the clipping stage's warm-up included).

#include "engine/ParameterIDs.h"
#include "engine/PluginProcessor.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
    constexpr double kRate = 48000.0;
    constexpr int64_t kCountSamples = 48000;

    std::unique_ptr<Tarnhowl2Processor> makeProcessor (int oversamplingChoice, int blockSize, bool bypassed = false)
    {
        auto processor = std::make_unique<Tarnhowl2Processor>();
        auto* oversampling = processor->apvts.getParameter (ParamIDs::oversampling);
        oversampling->setValueNotifyingHost (oversampling->convertTo0to1 (static_cast<float> (oversamplingChoice)));
        processor->apvts.getParameter (ParamIDs::bypass)->setValueNotifyingHost (bypassed ? 1.0f : 0.0f);
        processor->prepareToPlay (kRate, blockSize);
        return processor;
    }

    // One second of a plucked note, cycled through by the timed loops.
    const std::vector<float>& pluck()
    {
        static const std::vector<float> signal = []
        {
            std::vector<float> x (static_cast<size_t> (kRate));
            for (size_t n = 0; n < x.size(); ++n)
            {
                const double t = static_cast<double> (n) / kRate;
                double sum = 0.0;
                for (int k = 1; k <= 6; ++k)
                    sum += (0.4 / k) * std::exp (-3.0 * t) * std::sin (6.283185307179586 * 196.0 * k * t);
                x[n] = static_cast<float> (sum);
            }
            return x;
        }();
        return signal;
    }

    // Copies the next block of the signal in, as a host hands over its input.
    void fillPluck (juce::AudioBuffer<float>& buffer, int64_t firstSample)
    {
        const auto& signal = pluck();
        const auto n = static_cast<size_t> (buffer.getNumSamples());
        const auto start = static_cast<size_t> (firstSample) % (signal.size() - n);
        buffer.copyFrom (0, 0, signal.data() + start, buffer.getNumSamples());
        buffer.clear (1, 0, buffer.getNumSamples());
    }

    void processBlock (benchmark::State& state)
    {
        const auto choice = static_cast<int> (state.range (0));
        const auto blockSize = static_cast<int> (state.range (1));
        auto processor = makeProcessor (choice, blockSize);

        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        int64_t position = 0;

        for (auto _ : state)
        {
            fillPluck (buffer, position);
            processor->processBlock (buffer, midi);
            benchmark::DoNotOptimize (buffer.getReadPointer (0)[0]);
            position += blockSize;
        }

        const double audioSeconds = static_cast<double> (position) / kRate;
        state.counters["audio_s"] = audioSeconds;
        state.counters["cpu_ms_per_audio_second"] =
            benchmark::Counter (audioSeconds * 1.0e-3, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        state.counters["realtime_x"] = benchmark::Counter (audioSeconds, benchmark::Counter::kIsRate);
    }

    // A fixed amount of audio, run once, for callgrind.
    void countProcessBlock (benchmark::State& state, bool bypassed)
    {
        const auto choice = static_cast<int> (state.range (0));
        const auto blockSize = static_cast<int> (state.range (1));
        const auto samples = state.range (2);
        auto processor = makeProcessor (choice, blockSize, bypassed);

        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        fillPluck (buffer, 0);

        for (auto _ : state)
        {
            for (int64_t done = 0; done < samples; done += blockSize)
            {
                fillPluck (buffer, done);
                processor->processBlock (buffer, midi);
            }
            benchmark::DoNotOptimize (buffer.getReadPointer (0)[0]);
        }
    }

    void factorChange (benchmark::State& state)
    {
        const auto target = static_cast<int> (state.range (0));
        constexpr int blockSize = 512;
        auto processor = makeProcessor (target == 0 ? 1 : 0, blockSize);
        auto* oversampling = processor->apvts.getParameter (ParamIDs::oversampling);

        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        int flip = 0;

        for (auto _ : state)
        {
            state.PauseTiming();
            // Alternate between the target and another factor, so every timed block applies one.
            const int choice = (flip++ % 2 == 0) ? target : (target == 0 ? 1 : 0);
            oversampling->setValueNotifyingHost (oversampling->convertTo0to1 (static_cast<float> (choice)));
            fillPluck (buffer, 0);
            state.ResumeTiming();

            processor->processBlock (buffer, midi);
        }
    }
}

BENCHMARK (processBlock)
    ->ArgNames ({ "factor", "block" })
    ->ArgsProduct ({ { 0, 1, 2 }, { 64, 512 } })
    ->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (countProcessBlock, engaged, false)
    ->Name ("count/processBlock")
    ->ArgNames ({ "factor", "block", "samples" })
    ->ArgsProduct ({ { 0, 1, 2 }, { 64, 512 }, { kCountSamples, 2 * kCountSamples } })
    ->Iterations (1);
// Fully bypassed: the input check and the dry delay only.
BENCHMARK_CAPTURE (countProcessBlock, bypassed, true)
    ->Name ("count/processBlockBypassed")
    ->ArgNames ({ "factor", "block", "samples" })
    ->ArgsProduct ({ { 0, 2 }, { 64, 512 }, { kCountSamples, 2 * kCountSamples } })
    ->Iterations (1);
BENCHMARK (factorChange)->ArgNames ({ "factor" })->DenseRange (0, 2)->Unit (benchmark::kMillisecond);
