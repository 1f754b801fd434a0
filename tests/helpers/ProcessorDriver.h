#pragma once

#include "engine/PluginProcessor.h"

#include <gtest/gtest.h>

#include <vector>

namespace testing_helpers
{
    // Sets a parameter from its raw (denormalised) value, as a host would
    // through the normalised value.
    inline void setRaw (Tarnhowl2Processor& processor, const juce::String& id, float raw)
    {
        auto* parameter = processor.apvts.getParameter (id);
        ASSERT_NE (parameter, nullptr) << id;
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (raw));
    }

    // Runs a mono signal through the processor in blocks with a stereo buffer
    // (channel 1 cleared before every block) and returns both output channels.
    struct StereoRender
    {
        std::vector<float> left, right;
    };

    inline StereoRender renderBlocks (Tarnhowl2Processor& processor, const std::vector<float>& input, int blockSize)
    {
        StereoRender out;
        out.left.resize (input.size());
        out.right.resize (input.size());

        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;

        for (size_t start = 0; start < input.size(); start += static_cast<size_t> (blockSize))
        {
            const int n = static_cast<int> (std::min (input.size() - start, static_cast<size_t> (blockSize)));
            buffer.setSize (2, n, false, false, true);
            buffer.copyFrom (0, 0, input.data() + start, n);
            buffer.clear (1, 0, n);
            processor.processBlock (buffer, midi);
            std::copy (buffer.getReadPointer (0), buffer.getReadPointer (0) + n,
                       out.left.begin() + static_cast<long> (start));
            std::copy (buffer.getReadPointer (1), buffer.getReadPointer (1) + n,
                       out.right.begin() + static_cast<long> (start));
        }

        return out;
    }
}
