/*
 * Holds the newest input samples in a vector, oldest first. Each block reads its first `delay`
 * outputs from the vector's tail, then shifts the block into the vector. For example, with 8 held,
 * a delay of 3 and a block of 2, the output is history[5] and history[6], then the vector drops
 * its two oldest samples.
 */
#include "DryDelay.h"

#include <algorithm>

void DryDelay::prepare (int maxDelay)
{
    history.assign (static_cast<size_t> (std::max (maxDelay, 0)), 0.0f);
    delay = 0;
}

void DryDelay::setDelay (int samples) noexcept
{
    delay = std::clamp (samples, 0, static_cast<int> (history.size()));
}

void DryDelay::reset() noexcept
{
    std::fill (history.begin(), history.end(), 0.0f);
}

void DryDelay::process (const float* input, float* output, int numSamples) noexcept
{
    if (numSamples <= 0)
        return;

    const int held = static_cast<int> (history.size());
    const int fromHistory = std::min (delay, numSamples);

    std::copy_n (history.data() + (held - delay), fromHistory, output);
    std::copy_n (input, numSamples - fromHistory, output + fromHistory);

    // Keep the newest `held` samples of the history followed by this block.
    if (numSamples >= held)
    {
        std::copy_n (input + (numSamples - held), held, history.data());
    }
    else
    {
        // Block shorter than the history: drop the numSamples oldest, then append the block at the
        // end.
        std::copy (history.begin() + numSamples, history.end(), history.begin());
        std::copy_n (input, numSamples, history.data() + (held - numSamples));
    }
}
