// Per-sample cost of the circuit stages at 8x 44.1 kHz, the highest rate the
// chain runs them at.
//
// Every case exists twice: an adaptive one for wall time ("ns_per_sample"),
// and a "count/" one that runs exactly once over a fixed number of samples,
// for instruction counts under callgrind (tools/count-instructions.sh runs it
// at two lengths and divides the difference, which cancels all set-up costs).

#include "engine/dsp/ClippingStage.h"
#include "engine/dsp/OutputStage.h"
#include "engine/dsp/ToneControl.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <vector>

namespace
{
    constexpr double kRate = 352800.0;
    constexpr int kSignalLength = 4096;
    // A timed iteration is exactly one pass through the test signal.
    constexpr int64_t kTimedSamples = kSignalLength;
    // 65536 is 16 × kSignalLength, so both count lengths are whole passes, and toneControl's
    // 4096-sample block loop ends exactly on the requested count.
    constexpr int64_t kCountSamples = 1 << 16;

    // Drive targets alternated while ramping; a new one arrives exactly when
    // the previous ramp ends, so that the drive moves on every sample.
    constexpr float kRampLow = 0.2f;
    constexpr float kRampHigh = 0.9f;
    // floor(0.02 × 352800) = 7056 samples, i.e. 20 ms per ramp before the target flips.
    const int kRampSteps = static_cast<int> (std::floor (0.02 * kRate));

    // A guitar-like test signal: two partials at a healthy level.
    std::vector<float> makeSignal()
    {
        constexpr double kTwoPi = 6.283185307179586;
        std::vector<float> signal (kSignalLength);

        for (size_t n = 0; n < signal.size(); ++n)
        {
            const double t = static_cast<double> (n) / kRate;
            // The two partials sum to a peak of at most 0.6.
            signal[n] = static_cast<float> (0.5 * std::sin (kTwoPi * 220.0 * t) + 0.1 * std::sin (kTwoPi * 3100.0 * t));
        }

        return signal;
    }

    void setSampleCounters (benchmark::State& state, int64_t samplesPerIteration)
    {
        // Total samples over all iterations; Counter::kIsRate divides by elapsed seconds and
        // kInvert flips that into seconds per sample. For example, 4096 samples in 40 µs give
        // about 9.8e-9 s per sample, and realtime_x = (4096 / 352800) / 40e-6 ≈ 290 times real
        // time.
        const auto total = static_cast<double> (state.iterations() * samplesPerIteration);
        state.SetItemsProcessed (state.iterations() * samplesPerIteration);
        state.counters["ns_per_sample"] =
            benchmark::Counter (total, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        state.counters["realtime_x"] = benchmark::Counter (total / kRate, benchmark::Counter::kIsRate);
    }

    void clipStill (benchmark::State& state)
    {
        const auto diodeMode = static_cast<int> (state.range (0));
        const auto samples = state.range (1);
        const auto signal = makeSignal();

        ClippingStage stage;
        stage.setDrive (0.5f);
        stage.prepare (kRate);
        stage.setDiodeMode (diodeMode);

        for (auto _ : state)
        {
            // pos starts at 0 in every iteration, so each iteration feeds the same samples from
            // the start of the signal.
            size_t pos = 0;
            for (int64_t n = 0; n < samples; ++n)
            {
                // DoNotOptimize keeps the result alive so the call cannot be dropped as unused.
                benchmark::DoNotOptimize (stage.processSample (signal[pos]));
                pos = pos + 1 == signal.size() ? 0 : pos + 1;
            }
        }

        setSampleCounters (state, samples);
    }

    void clipRamping (benchmark::State& state)
    {
        const auto diodeMode = static_cast<int> (state.range (0));
        const auto samples = state.range (1);
        const auto signal = makeSignal();

        ClippingStage stage;
        stage.setDrive (kRampLow);
        stage.prepare (kRate);
        stage.setDiodeMode (diodeMode);

        // The ramp state lives outside the iteration loop. With 4096 samples per iteration and
        // 7056 per ramp, a target change lands in some iterations and not others.
        bool rising = false;
        int stepsLeft = 0;

        for (auto _ : state)
        {
            size_t pos = 0;
            for (int64_t n = 0; n < samples; ++n)
            {
                // The first sample finds stepsLeft at 0, so rising flips to true and the first
                // target is kRampHigh.
                if (stepsLeft == 0)
                {
                    rising = ! rising;
                    stage.setDrive (rising ? kRampHigh : kRampLow);
                    stepsLeft = kRampSteps;
                }

                --stepsLeft;
                benchmark::DoNotOptimize (stage.processSample (signal[pos]));
                pos = pos + 1 == signal.size() ? 0 : pos + 1;
            }
        }

        setSampleCounters (state, samples);
    }

    void toneControl (benchmark::State& state)
    {
        const auto samples = state.range (0);
        const auto signal = makeSignal();
        std::vector<float> block (signal.size());

        ToneControl tone;
        tone.prepare (kRate);
        tone.setTone (0.5f);
        tone.reset();

        for (auto _ : state)
        {
            // Counts in whole blocks of kSignalLength, so a count that is not a multiple of 4096
            // would be rounded up.
            for (int64_t done = 0; done < samples; done += kSignalLength)
            {
                // Fresh input each time: filtering the same buffer over and over
                // would shrink it into denormals.
                block = signal;
                float* channels[] = { block.data() };
                tone.process (channels, 1, kSignalLength);
                benchmark::DoNotOptimize (block.data());
                // Forces the filtered block to count as written to memory, so the copy and the
                // filtering cannot be elided.
                benchmark::ClobberMemory();
            }
        }

        setSampleCounters (state, samples);
    }

    void outputStage (benchmark::State& state)
    {
        const auto samples = state.range (0);
        const auto signal = makeSignal();

        OutputStage stage;
        stage.prepare (kRate);

        for (auto _ : state)
        {
            size_t pos = 0;
            for (int64_t n = 0; n < samples; ++n)
            {
                // The second argument stays fixed at 0.7 for the whole run.
                benchmark::DoNotOptimize (stage.processSample (signal[pos], 0.7f));
                pos = pos + 1 == signal.size() ? 0 : pos + 1;
            }
        }

        setSampleCounters (state, samples);
    }
}

// Timed cases: each diode mode 0, 1 and 2 at one signal length.
BENCHMARK (clipStill)->ArgNames ({ "diodeMode", "samples" })->ArgsProduct ({ { 0, 1, 2 }, { kTimedSamples } });
BENCHMARK (clipRamping)->ArgNames ({ "diodeMode", "samples" })->ArgsProduct ({ { 0, 1, 2 }, { kTimedSamples } });
BENCHMARK (toneControl)->ArgNames ({ "samples" })->Arg (kTimedSamples);
BENCHMARK (outputStage)->ArgNames ({ "samples" })->Arg (kTimedSamples);

// Iterations(1) makes each count case a single run over the given length, at two lengths per case.
BENCHMARK (clipStill)
    ->Name ("count/clipStill")
    ->ArgNames ({ "diodeMode", "samples" })
    ->ArgsProduct ({ { 0, 1, 2 }, { kCountSamples, 2 * kCountSamples } })
    ->Iterations (1);
BENCHMARK (clipRamping)
    ->Name ("count/clipRamping")
    ->ArgNames ({ "diodeMode", "samples" })
    ->ArgsProduct ({ { 0, 1, 2 }, { kCountSamples, 2 * kCountSamples } })
    ->Iterations (1);
BENCHMARK (toneControl)
    ->Name ("count/toneControl")
    ->ArgNames ({ "samples" })
    ->Args ({ kCountSamples })
    ->Args ({ 2 * kCountSamples })
    ->Iterations (1);
BENCHMARK (outputStage)
    ->Name ("count/outputStage")
    ->ArgNames ({ "samples" })
    ->Args ({ kCountSamples })
    ->Args ({ 2 * kCountSamples })
    ->Iterations (1);
