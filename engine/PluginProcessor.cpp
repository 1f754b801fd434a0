#include "PluginProcessor.h"

#include "ParameterLayout.h"

#include <cmath>

namespace
{
    constexpr int kNumOversamplers = 3;
}

Tarnhowl2Processor::Tarnhowl2Processor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::mono(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, nullptr, "Parameters", createParameterLayout()),
      presetManager (apvts)
{
}

Tarnhowl2Processor::~Tarnhowl2Processor() = default;

const juce::String Tarnhowl2Processor::getName() const
{
    return "Tarnhowl 2";
}

void Tarnhowl2Processor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    hostSampleRate = sampleRate;
    maxBlockSize = maximumExpectedSamplesPerBlock;

    for (size_t index = 0; index < kNumOversamplers; ++index)
    {
        oversamplers[index] = std::make_unique<juce::dsp::Oversampling<float>> (
            1, index + 1, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, true, true);
        oversamplers[index]->initProcessing (static_cast<size_t> (maximumExpectedSamplesPerBlock));
        oversamplers[index]->reset();
    }

    currentOversamplingIndex = static_cast<int> (apvts.getRawParameterValue ("oversampling")->load());
    applyOversamplingFactor (currentOversamplingIndex);
}

void Tarnhowl2Processor::applyOversamplingFactor (int index)
{
    int latency = 0;

    if (auto& oversampler = oversamplers[static_cast<size_t> (index)])
    {
        oversampler->reset();
        latency = static_cast<int> (std::round (oversampler->getLatencyInSamples()));
    }

    pendingLatencySamples.store (latency);
    triggerAsyncUpdate();
}

void Tarnhowl2Processor::releaseResources()
{
    for (auto& oversampler : oversamplers)
        oversampler.reset();
}

void Tarnhowl2Processor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    for (int channel = 1; channel < buffer.getNumChannels(); ++channel)
        buffer.copyFrom (channel, 0, buffer, 0, 0, buffer.getNumSamples());
}

void Tarnhowl2Processor::handleAsyncUpdate()
{
    setLatencySamples (pendingLatencySamples.load());
}

double Tarnhowl2Processor::getTailLengthSeconds() const { return 0.0; }
bool Tarnhowl2Processor::acceptsMidi() const { return false; }
bool Tarnhowl2Processor::producesMidi() const { return false; }
bool Tarnhowl2Processor::hasEditor() const { return true; }

juce::AudioProcessorEditor* Tarnhowl2Processor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}

int Tarnhowl2Processor::getNumPrograms()
{
    return presetManager.numFactoryPresets;
}

int Tarnhowl2Processor::getCurrentProgram()
{
    return currentProgram;
}

void Tarnhowl2Processor::setCurrentProgram (int index)
{
    if (index < 0 || index >= presetManager.numFactoryPresets)
        return;

    currentProgram = index;
    presetManager.loadFactoryPreset (index);
}

const juce::String Tarnhowl2Processor::getProgramName (int index)
{
    if (index < 0 || index >= presetManager.numFactoryPresets)
        return {};

    const auto& preset = presetManager.presets[static_cast<size_t> (index)];
    return preset.category + " " + preset.name;
}

void Tarnhowl2Processor::changeProgramName (int, const juce::String&)
{
}

void Tarnhowl2Processor::getStateInformation (juce::MemoryBlock& destData)
{
    const auto state = apvts.copyState();
    const auto xml = state.createXml();
    copyXmlToBinary (*xml, destData);
}

void Tarnhowl2Processor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto xml = getXmlFromBinary (data, sizeInBytes);

    if (xml != nullptr && xml->hasTagName (apvts.state.getType()))
        apvts.replaceState (juce::ValueTree::fromXml (*xml));
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new Tarnhowl2Processor();
}
