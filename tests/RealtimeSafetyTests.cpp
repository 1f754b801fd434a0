// processBlock on the audio thread must neither allocate nor lock once the
// processor is prepared and the settings stand still.

#include "engine/ParameterIDs.h"
#include "helpers/AllocationCounter.h"
#include "helpers/MessageLoop.h"
#include "helpers/ProcessorDriver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <mutex>
#include <vector>

using testing_helpers::setRaw;

namespace
{
    struct SteadyCase
    {
        const char* name;
        float oversampling;
        float bypass; // 1 = bypassed
        bool startFade; // flip the footswitch just before the counted blocks
        bool hostBypass = false; // the host's bypass call, where the format has no bypass parameter of ours
    };

    void PrintTo (const SteadyCase& c, std::ostream* os)
    {
        *os << c.name;
    }

    class SteadyStateProcessing : public ::testing::TestWithParam<SteadyCase>
    {
    };
}

TEST_P (SteadyStateProcessing, NeitherAllocatesNorLocks)
{
    if (! testing_helpers::allocationCountingAvailable())
        GTEST_SKIP() << "sanitizer builds keep their own allocator";

    const auto& c = GetParam();
    constexpr int block = 512;

    Tarnhowl2Processor processor;
    setRaw (processor, ParamIDs::oversampling, c.oversampling);
    setRaw (processor, ParamIDs::bypass, c.bypass);
    setRaw (processor, ParamIDs::bypassMode, 0.0f);
    processor.prepareToPlay (48000.0, block);

    juce::AudioBuffer<float> buffer (2, block);
    juce::MidiBuffer midi;
    auto fill = [&] (int blockIndex)
    {
        for (int i = 0; i < block; ++i)
            buffer.setSample (0, i, 0.5f * std::sin (0.05f * static_cast<float> (blockIndex * block + i)));
        buffer.clear (1, 0, block);
    };

    for (int b = 0; b < 4; ++b)
    {
        fill (b);
        processor.processBlock (buffer, midi);
    }

    if (c.startFade)
        setRaw (processor, ParamIDs::bypass, 1.0f - c.bypass);

    long allocations = 0, locks = 0;
    for (int b = 0; b < 200; ++b)
    {
        fill (b);
        testing_helpers::ScopedAllocationCount count;
        if (c.hostBypass)
            processor.processBlockBypassed (buffer, midi);
        else
            processor.processBlock (buffer, midi);
        allocations += count.allocations();
        locks += count.locks();
    }

    EXPECT_EQ (allocations, 0);
    EXPECT_EQ (locks, 0);
}

INSTANTIATE_TEST_SUITE_P (
    Settings, SteadyStateProcessing,
    ::testing::Values (SteadyCase { "engaged2x", 0.0f, 0.0f, false }, SteadyCase { "engaged4x", 1.0f, 0.0f, false },
                       SteadyCase { "engaged8x", 2.0f, 0.0f, false }, SteadyCase { "fadingOut8x", 2.0f, 0.0f, true },
                       SteadyCase { "fadingIn2x", 0.0f, 1.0f, true }, SteadyCase { "bypassed", 0.0f, 1.0f, false },
                       SteadyCase { "bypassed8x", 2.0f, 1.0f, false },
                       SteadyCase { "hostBypassed4x", 1.0f, 0.0f, false, true }),
    [] (const auto& paramInfo) { return std::string (paramInfo.param.name); });

TEST (RealtimeSafety, TheCounterSeesAllocationsAndLocks)
{
    if (! testing_helpers::allocationCountingAvailable())
        GTEST_SKIP() << "sanitizer builds keep their own allocator";

    // An optimised build drops an allocation whose result nobody uses (a
    // new/delete or malloc/free pair) and may take a lock on a mutex that no
    // other code can see as useless. Every result here is stored through a
    // volatile pointer and the mutex is reached through one, so each counted
    // operation must really happen. The counts are read before any EXPECT,
    // which itself allocates and locks when it fails.
    std::mutex mutex;
    std::mutex* volatile sharedMutex = &mutex;
    const void* volatile escaped = nullptr;
    long allocations = 0, locks = 0;
    {
        testing_helpers::ScopedAllocationCount count;
        auto vector = std::make_unique<std::vector<int>> (100); // the vector and its elements
        escaped = vector.get();
        escaped = vector->data();
        escaped = std::malloc (16);
        std::free (const_cast<void*> (escaped));
        {
            std::lock_guard<std::mutex> lock (*sharedMutex);
        }
        allocations = count.allocations();
        locks = count.locks();
    }

    EXPECT_EQ (allocations, 3);
    EXPECT_EQ (locks, 1);
}

TEST (RealtimeSafety, ABlockThatAppliesANewFactorOnlyPaysForTheLatencyPost)
{
    if (! testing_helpers::allocationCountingAvailable())
        GTEST_SKIP() << "sanitizer builds keep their own allocator";

    constexpr int block = 256;
    Tarnhowl2Processor processor;
    processor.prepareToPlay (48000.0, block);

    juce::AudioBuffer<float> buffer (2, block);
    buffer.clear();
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);

    // What posting one asynchronous update to an idle message queue costs on its own.
    EXPECT_TRUE (testing_helpers::deliverPostedMessages());
    struct Updater final : juce::AsyncUpdater
    {
        void handleAsyncUpdate() override {}
    } updater;
    long postAllocations = 0, postLocks = 0;
    {
        testing_helpers::ScopedAllocationCount count;
        updater.triggerAsyncUpdate();
        postAllocations = count.allocations();
        postLocks = count.locks();
    }
    EXPECT_TRUE (testing_helpers::deliverPostedMessages());

    for (float choice : { 1.0f, 2.0f, 0.0f })
    {
        setRaw (processor, ParamIDs::oversampling, choice);
        long allocations = 0, locks = 0;
        {
            testing_helpers::ScopedAllocationCount count;
            processor.processBlock (buffer, midi);
            allocations = count.allocations();
            locks = count.locks();
        }
        std::printf ("  factor change to choice %g: %ld allocations, %ld locks (one post: %ld, %ld)\n",
                     static_cast<double> (choice), allocations, locks, postAllocations, postLocks);

        // Posting the latency update to the message thread is allowed its
        // cost; nothing else of the block may allocate or lock.
        EXPECT_LE (allocations, postAllocations);
        EXPECT_LE (locks, postLocks);
        EXPECT_TRUE (testing_helpers::deliverPostedMessages());
    }
}

TEST (RealtimeSafety, BadInputIsHandledWithoutAllocatingOrLocking)
{
    if (! testing_helpers::allocationCountingAvailable())
        GTEST_SKIP() << "sanitizer builds keep their own allocator";

    // Every other block carries one bad sample, each value in turn. A NaN
    // and the infinities are taken as silence; the largest float overflows
    // the circuit, which silences its block and clears the chain's memories.
    constexpr int block = 512, numBlocks = 44, numCounted = 40;
    const float badValues[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::max() };

    std::vector<float> input (static_cast<size_t> (block * numBlocks));
    for (size_t n = 0; n < input.size(); ++n)
        input[n] = 0.5f * std::sin (0.05f * static_cast<float> (n));

    std::vector<float> badAt (static_cast<size_t> (numBlocks), 0.0f);
    for (int b = numBlocks - numCounted; b < numBlocks; b += 2)
    {
        badAt[static_cast<size_t> (b)] = badValues[(b / 2) % 4];
        input[static_cast<size_t> (b * block + (b * 37) % block)] = badAt[static_cast<size_t> (b)];
    }

    for (float choice : { 0.0f, 1.0f, 2.0f })
    {
        SCOPED_TRACE (choice);
        Tarnhowl2Processor processor;
        setRaw (processor, ParamIDs::oversampling, choice);
        processor.prepareToPlay (48000.0, block);

        juce::AudioBuffer<float> buffer (2, block);
        juce::MidiBuffer midi;
        long allocations = 0, locks = 0;
        float overflowPeak = -1.0f;

        for (int b = 0; b < numBlocks; ++b)
        {
            buffer.copyFrom (0, 0, input.data() + b * block, block);
            buffer.clear (1, 0, block);

            if (b < numBlocks - numCounted)
            {
                processor.processBlock (buffer, midi);
                continue;
            }

            {
                testing_helpers::ScopedAllocationCount count;
                processor.processBlock (buffer, midi);
                allocations += count.allocations();
                locks += count.locks();
            }

            if (badAt[static_cast<size_t> (b)] == std::numeric_limits<float>::max())
                overflowPeak = std::max (overflowPeak, buffer.getMagnitude (0, 0, block));
        }

        EXPECT_EQ (overflowPeak, 0.0f) << "the overflowing blocks were silenced, so the chain was cleared";
        EXPECT_EQ (allocations, 0);
        EXPECT_EQ (locks, 0);
    }
}
