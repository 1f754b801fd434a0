#pragma once

#include <vector>

// Delays the unprocessed input by the latency the wet path reports, so that a
// bypassed or crossfading pedal stays in time with the host's latency
// compensation. It always keeps the newest maxDelay input samples, so the
// delay can change length at a block start (a new oversampling factor)
// without allocating: a longer delay reads older samples that are already
// held.
class DryDelay
{
public:
    // Allocates room for maxDelay samples; the delay is then 0 and the held
    // history silent.
    void prepare (int maxDelay);

    // Limited to 0..maxDelay. Never allocates.
    void setDelay (int samples) noexcept;
    int getDelay() const noexcept { return delay; }

    // Silences the held history, keeping the delay.
    void reset() noexcept;

    // Writes the block's input delayed by getDelay() samples: the first ones
    // from the held history, the rest from the block. The two must not overlap.
    void process (const float* input, float* output, int numSamples) noexcept;

private:
    std::vector<float> history; // the newest input samples, oldest first
    int delay = 0;
};
