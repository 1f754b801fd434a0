// The dry path's delay line: the input delayed by a whole number of samples
// across blocks of any length, and a length that can change between blocks.

#include "engine/dsp/DryDelay.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    // 1, 2, 3, ...: every sample tells where it came from.
    std::vector<float> ramp (int numSamples)
    {
        std::vector<float> x (static_cast<size_t> (numSamples));
        for (size_t i = 0; i < x.size(); ++i)
            x[i] = static_cast<float> (i + 1);
        return x;
    }

    // Runs the input through in blocks of the given sizes, cycled.
    std::vector<float> run (DryDelay& delay, const std::vector<float>& input, const std::vector<int>& blockSizes)
    {
        // Prefilled with -1, a value neither ramp nor delayed() produces, so any output the delay
        // failed to write stands out.
        std::vector<float> output (input.size(), -1.0f);
        size_t start = 0;

        for (size_t b = 0; start < input.size(); ++b)
        {
            // The sizes repeat in a cycle and the last block is cut to what remains; {3, 1, 7}
            // gives 3, 1, 7, 3, 1, 7, and so on. A size of 0 passes an empty block.
            const auto n = std::min (static_cast<size_t> (blockSizes[b % blockSizes.size()]), input.size() - start);
            delay.process (input.data() + start, output.data() + start, static_cast<int> (n));
            start += n;
        }

        return output;
    }

    std::vector<float> delayed (const std::vector<float>& x, int samples)
    {
        // The first samples outputs stay 0, the silence a prepared delay holds.
        std::vector<float> y (x.size(), 0.0f);
        for (size_t i = static_cast<size_t> (samples); i < x.size(); ++i)
            y[i] = x[i - static_cast<size_t> (samples)];
        return y;
    }
}

TEST (DryDelay, DelaysByTheSetLengthWhateverTheBlockSizes)
{
    const auto input = ramp (200);
    // Covers single samples, blocks near the prepared room of 6, a zero-length block, and the
    // whole input in one block.
    const std::vector<std::vector<int>> blockings { { 64 }, { 1 }, { 3, 1, 7 }, { 6 }, { 5, 0, 2 }, { 200 } };

    for (int length : { 0, 1, 4, 6 })
    {
        for (const auto& blocks : blockings)
        {
            SCOPED_TRACE (::testing::Message() << "delay " << length << ", first block " << blocks[0]);
            DryDelay delay;
            delay.prepare (6);
            delay.setDelay (length);
            EXPECT_EQ (delay.getDelay(), length);
            EXPECT_EQ (run (delay, input, blocks), delayed (input, length));
        }
    }
}

TEST (DryDelay, ALongerDelayReadsSamplesAlreadyHeldAndAShorterOneSkipsThem)
{
    // Blocks of 10: 1..10, then 11..20 at the new length.
    const auto input = ramp (20);

    struct Case
    {
        int from, to;
        std::vector<float> secondBlock;
    };
    // Block one outputs up to input sample 6 at delay 4, then block two starts at 5 at delay 6, so
    // 5 and 6 come out twice. At delay 6, block one ends at 4, so block two skips 5 and 6 and
    // starts at 7. Even at delay 0 the samples were stored.
    const Case cases[] = {
        { 4, 6, { 5, 6, 7, 8, 9, 10, 11, 12, 13, 14 } },
        { 6, 4, { 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 } },
        { 0, 6, { 5, 6, 7, 8, 9, 10, 11, 12, 13, 14 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << c.from << " to " << c.to);
        DryDelay delay;
        delay.prepare (6);
        delay.setDelay (c.from);

        std::vector<float> out (10);
        delay.process (input.data(), out.data(), 10);
        const auto firstExpected = delayed (input, c.from);
        EXPECT_EQ (out, std::vector<float> (firstExpected.begin(), firstExpected.begin() + 10));

        delay.setDelay (c.to);
        delay.process (input.data() + 10, out.data(), 10);
        EXPECT_EQ (out, c.secondBlock);
    }
}

TEST (DryDelay, ResetSilencesTheHeldSamplesAndKeepsTheLength)
{
    const auto input = ramp (8);
    DryDelay delay;
    delay.prepare (6);
    delay.setDelay (3);

    std::vector<float> out (8);
    delay.process (input.data(), out.data(), 8);
    delay.reset();
    EXPECT_EQ (delay.getDelay(), 3);

    delay.process (input.data(), out.data(), 8);
    // Three zeros, then the input from 1 again: nothing from the first pass is left.
    EXPECT_EQ (out, (std::vector<float> { 0, 0, 0, 1, 2, 3, 4, 5 }));
}

TEST (DryDelay, TheLengthIsLimitedToTheRoomPrepared)
{
    DryDelay delay;
    delay.prepare (6);
    // 9 is cut to the prepared room of 6, and -2 is raised to 0.
    delay.setDelay (9);
    EXPECT_EQ (delay.getDelay(), 6);
    delay.setDelay (-2);
    EXPECT_EQ (delay.getDelay(), 0);

    // A new preparation starts silent and undelayed.
    delay.setDelay (5);
    const auto input = ramp (12);
    std::vector<float> out (12);
    delay.process (input.data(), out.data(), 12);
    // Preparing again with room 4 sets the delay to 0 and drops the samples of the first run, so
    // the second run matches a fresh delay of 4.
    delay.prepare (4);
    EXPECT_EQ (delay.getDelay(), 0);
    delay.setDelay (4);
    delay.process (input.data(), out.data(), 12);
    EXPECT_EQ (out, delayed (input, 4));
}
