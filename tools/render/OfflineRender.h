#pragma once

// Offline rendering helpers shared by the hosting render tool and the
// in-process renderer. Header-only on purpose: each program compiles it against
// its own copy of JUCE, so the same loop drives a hosted plug-in and the bare
// processor.

#include "MessagePump.h"
#include "PluckedString.h"
#include "RenderOptions.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace tarnhowl
{
    // A path from the command line: absolute, or relative to the working folder.
    inline juce::File fileFromArgument (const std::string& path)
    {
        return juce::File::getCurrentWorkingDirectory().getChildFile (juce::String (path));
    }

    // The first channel of a WAV file, or nothing if it cannot be read.
    inline std::optional<std::vector<float>> readFirstChannel (const juce::File& file)
    {
        auto stream = file.createInputStream();

        if (stream == nullptr)
            return std::nullopt;

        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (stream.release(), true));

        if (reader == nullptr || reader->lengthInSamples > std::numeric_limits<int>::max())
            return std::nullopt;

        const auto length = static_cast<int> (reader->lengthInSamples);
        juce::AudioBuffer<float> buffer (static_cast<int> (reader->numChannels), length);
        reader->read (&buffer, 0, length, 0, true, true);
        return std::vector<float> (buffer.getReadPointer (0), buffer.getReadPointer (0) + length);
    }

    // The render's input: the given WAV file, or the plucked string for the
    // requested length.
    inline std::optional<std::vector<float>> loadRenderInput (const RenderOptions& options)
    {
        if (options.inputPath.empty())
            return makePluckedString (options.sampleRate,
                                      static_cast<std::size_t> (options.seconds * options.sampleRate));

        return readFirstChannel (fileFromArgument (options.inputPath));
    }

    // Writes the buffer as a 32-bit float WAV file.
    inline bool writeFloatWav (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate)
    {
        constexpr int kFloatBits = 32;

        file.deleteFile();
        auto stream = file.createOutputStream();

        if (stream == nullptr)
            return false;

        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (
            stream.get(), sampleRate, static_cast<unsigned int> (audio.getNumChannels()), kFloatBits, {}, 0));
        if (writer == nullptr)
            return false;

        stream.release(); // the writer owns the stream now
        return writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
    }

    // Feeds the mono input through the processor in blocks of at most
    // blockSize samples, as a host's render thread would, and returns every
    // output channel. The processor must be prepared for blockSize.
    inline juce::AudioBuffer<float> renderInBlocks (juce::AudioProcessor& processor, const std::vector<float>& input,
                                                    int blockSize)
    {
        const int numInputs = processor.getTotalNumInputChannels();
        const int numOutputs = processor.getTotalNumOutputChannels();
        const int total = static_cast<int> (input.size());

        juce::AudioBuffer<float> scratch (std::max (1, std::max (numInputs, numOutputs)), blockSize);
        juce::AudioBuffer<float> output (numOutputs, total);
        juce::MidiBuffer midi;

        for (int start = 0; start < total; start += blockSize)
        {
            const int n = std::min (blockSize, total - start);
            juce::AudioBuffer<float> block (scratch.getArrayOfWritePointers(), scratch.getNumChannels(), n);
            block.clear();

            if (numInputs > 0)
                block.copyFrom (0, 0, input.data() + start, n);

            midi.clear();
            processor.processBlock (block, midi);

            for (int channel = 0; channel < numOutputs; ++channel)
                output.copyFrom (channel, start, block, channel, 0, n);
        }

        return output;
    }
}
