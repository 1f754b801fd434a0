#include "PluginProcessor.h"

#include "HostState.h"
#include "ParameterIDs.h"
#include "ParameterLayout.h"
#include "dsp/ClippingStage.h"
#include "dsp/OutputStage.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{
    constexpr size_t kNumOversamplers = 3;

    // The soft footswitch crossfade: 5 ms, held as a float on purpose (the
    // widened value gives 239 samples at 48 kHz, as the pedal always had).
    constexpr float kBypassRampSeconds = 0.005f;
    constexpr double kLevelRampSeconds = 0.05;
    constexpr double kToneRampSeconds = 0.05;

    // A host can hand over a NaN: the framework's range limits let it through
    // to the raw value. It counts as 0, as text that is not a number does in
    // a preset, and never reaches the circuit.
    float rawValue (const std::atomic<float>& raw) noexcept
    {
        const float value = raw.load();
        return std::isnan (value) ? 0.0f : value;
    }

    int choiceIndex (const std::atomic<float>& raw) noexcept
    {
        return static_cast<int> (rawValue (raw));
    }

    bool isOn (const std::atomic<float>& raw) noexcept
    {
        return rawValue (raw) > 0.5f;
    }

    float unitClamped (float value) noexcept
    {
        return juce::jlimit (0.0f, 1.0f, value);
    }

    int rampSteps (double seconds, double rate) noexcept
    {
        return static_cast<int> (std::floor (seconds * rate));
    }

    // In host samples; the oversamplers are built with integer latency.
    int latencyOf (const juce::dsp::Oversampling<float>& oversampler) noexcept
    {
        return static_cast<int> (std::round (oversampler.getLatencyInSamples()));
    }

    // Infinities and NaNs are the floats whose exponent bits are all set.
    // Tested on the bits, so that the loop vectorises: a block costs a couple
    // of instructions per sample.
    bool allFinite (const float* samples, int numSamples) noexcept
    {
        constexpr std::uint32_t kExponentBits = 0x7f800000u;
        std::uint32_t nonFinite = 0;

        for (int i = 0; i < numSamples; ++i)
        {
            std::uint32_t bits;
            std::memcpy (&bits, samples + i, sizeof (bits));
            nonFinite |= static_cast<std::uint32_t> ((bits & kExponentBits) == kExponentBits);
        }

        return nonFinite == 0;
    }

    void replaceNonFiniteWithZero (float* samples, int numSamples) noexcept
    {
        for (int i = 0; i < numSamples; ++i)
            if (! std::isfinite (samples[i]))
                samples[i] = 0.0f;
    }
}

Tarnhowl2Processor::Tarnhowl2Processor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::mono(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, nullptr, "Parameters", createParameterLayout()),
      presetManager (apvts),
      parameters {
          apvts.getRawParameterValue (ParamIDs::drive),      apvts.getRawParameterValue (ParamIDs::tone),
          apvts.getRawParameterValue (ParamIDs::level),      apvts.getRawParameterValue (ParamIDs::bypass),
          apvts.getRawParameterValue (ParamIDs::bypassMode), apvts.getRawParameterValue (ParamIDs::oversampling),
          apvts.getRawParameterValue (ParamIDs::diodeMode)
      }
{
}

Tarnhowl2Processor::~Tarnhowl2Processor()
{
    // A host may close the instance on a thread of its own (LV2 on Linux does)
    // while the message thread is about to deliver a latency report or run
    // the parameter tree's timer. Drop the report, and keep the message
    // thread out until every member is gone: the lock is released last.
    cancelPendingUpdate();

    if (auto* messageManager = juce::MessageManager::getInstanceWithoutCreating())
        if (! messageManager->currentThreadHasLockedMessageManager())
            closingLock.emplace();
}

const juce::String Tarnhowl2Processor::getName() const
{
    return "Tarnhowl 2";
}

void Tarnhowl2Processor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    hostSampleRate = sampleRate;
    maxBlockSize = maximumExpectedSamplesPerBlock;

    const float drive = rawValue (*parameters.drive);
    const float tone = rawValue (*parameters.tone);
    const float level = rawValue (*parameters.level);

    levelGain.setCurrentAndTargetValue (level);
    toneSmoothed.setTargetValue (unitClamped (tone));

    clippingStage = std::make_unique<ClippingStage>();
    outputStage = std::make_unique<OutputStage>();
    clippingStage->setDrive (drive);

    for (size_t index = 0; index < kNumOversamplers; ++index)
    {
        oversamplers[index] = std::make_unique<juce::dsp::Oversampling<float>> (
            1, index + 1, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, true, true);
        oversamplers[index]->initProcessing (static_cast<size_t> (maximumExpectedSamplesPerBlock));
        oversamplers[index]->reset();
    }

    // Room for the longest latency, so that a factor applied while playing
    // never allocates.
    int maxLatency = 0;
    for (const auto& oversampler : oversamplers)
        maxLatency = std::max (maxLatency, latencyOf (*oversampler));
    dryDelay.prepare (maxLatency);

    currentOversamplingIndex = choiceIndex (*parameters.oversampling);
    applyOversamplingFactor (currentOversamplingIndex);

    currentDiodeMode = choiceIndex (*parameters.diodeMode);
    clippingStage->setDiodeMode (currentDiodeMode);

    dryBuffer.setSize (1, maximumExpectedSamplesPerBlock, false, false, true);

    lastBypassMode = choiceIndex (*parameters.bypassMode);
    bypassGain.reset (bypassRampSteps (lastBypassMode));
    bypassGain.setCurrentAndTargetValue (isOn (*parameters.bypass) ? 0.0f : 1.0f);
}

int Tarnhowl2Processor::bypassRampSteps (int bypassMode) const noexcept
{
    return bypassMode == BypassMode::soft ? rampSteps (static_cast<double> (kBypassRampSeconds), hostSampleRate) : 0;
}

void Tarnhowl2Processor::applyOversamplingFactor (int index)
{
    const double osRate = static_cast<double> (1 << (index + 1)) * hostSampleRate;

    // The level ramp stops where it stands; the tone ramp jumps to its end.
    levelGain.setCurrentAndTargetValue (levelGain.getCurrentValue());
    levelGain.reset (rampSteps (kLevelRampSeconds, osRate));

    toneControl.prepare (osRate);
    toneSmoothed.reset (rampSteps (kToneRampSeconds, osRate));
    toneControl.setTone (toneSmoothed.getCurrentValue());
    toneControl.reset();
    toneTargetPending = false;

    if (clippingStage != nullptr)
        clippingStage->prepare (osRate);

    if (outputStage != nullptr)
        outputStage->prepare (osRate);

    int latency = 0;

    if (auto& oversampler = oversamplers[static_cast<size_t> (index)])
    {
        oversampler->reset();
        latency = latencyOf (*oversampler);
    }

    // The dry path keeps in time with the wet one from this block on.
    dryDelay.setDelay (latency);
    pendingLatencySamples.store (latency);
    triggerAsyncUpdate();
}

void Tarnhowl2Processor::releaseResources()
{
    clippingStage.reset();
    outputStage.reset();

    for (auto& oversampler : oversamplers)
        oversampler.reset();
}

void Tarnhowl2Processor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    process (buffer, false);
}

void Tarnhowl2Processor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    process (buffer, true);
}

void Tarnhowl2Processor::process (juce::AudioBuffer<float>& buffer, bool bypassedByHost)
{
    juce::ScopedNoDenormals noDenormals;

    const int numSamples = buffer.getNumSamples();

    // A host must prepare us first and never send more than it announced;
    // should one do so anyway, stay within our buffers instead of writing
    // past them.
    const bool prepared = clippingStage != nullptr && outputStage != nullptr && maxBlockSize > 0;
    jassert (prepared);
    jassert (numSamples <= maxBlockSize);
    jassert (buffer.getNumChannels() > 0);

    if (buffer.getNumChannels() == 0)
        return;

    // One bad sample from the host must not poison the filters' memories:
    // it enters the dry and the processed path alike as silence.
    if (! buffer.hasBeenCleared() && ! allFinite (buffer.getReadPointer (0), numSamples))
        replaceNonFiniteWithZero (buffer.getWritePointer (0), numSamples);

    if (! prepared)
    {
        copyChannelZeroToOthers (buffer, numSamples);
        return;
    }

    if (numSamples > maxBlockSize)
    {
        for (int start = 0; start < numSamples; start += maxBlockSize)
        {
            juce::AudioBuffer<float> part (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start,
                                           std::min (maxBlockSize, numSamples - start));
            processChain (part, bypassedByHost);
        }
        return;
    }

    processChain (buffer, bypassedByHost);
}

void Tarnhowl2Processor::processChain (juce::AudioBuffer<float>& buffer, bool bypassedByHost) noexcept
{
    const int n = buffer.getNumSamples();
    const int bypassMode = choiceIndex (*parameters.bypassMode);

    if (bypassMode != lastBypassMode)
    {
        // A crossfade in progress stops where it is and goes on with the new length.
        lastBypassMode = bypassMode;
        bypassGain.setCurrentAndTargetValue (bypassGain.getCurrentValue());
        bypassGain.reset (bypassRampSteps (bypassMode));
    }

    bypassGain.setTargetValue (isOn (*parameters.bypass) || bypassedByHost ? 0.0f : 1.0f);

    if (! bypassGain.isSmoothing() && bypassGain.getCurrentValue() == 0.0f)
    {
        // Fully bypassed: the input delayed by the latency the host
        // compensates, and nothing of the circuit moves.
        if (n > 0)
        {
            dryDelay.process (buffer.getReadPointer (0), dryBuffer.getWritePointer (0), n);
            buffer.copyFrom (0, 0, dryBuffer, 0, 0, n);
        }

        copyChannelZeroToOthers (buffer, n);
        return;
    }

    const int oversamplingIndex = choiceIndex (*parameters.oversampling);

    if (oversamplingIndex != currentOversamplingIndex)
    {
        currentOversamplingIndex = oversamplingIndex;
        applyOversamplingFactor (oversamplingIndex);
    }

    const int diodeMode = choiceIndex (*parameters.diodeMode);

    if (diodeMode != currentDiodeMode)
    {
        currentDiodeMode = diodeMode;
        clippingStage->setDiodeMode (diodeMode);
    }

    clippingStage->setDrive (rawValue (*parameters.drive));
    levelGain.setTargetValue (rawValue (*parameters.level));
    toneSmoothed.setTargetValue (unitClamped (rawValue (*parameters.tone)));

    if (n == 0)
        return;

    // After a factor was applied above, so that the dry delay is the new latency.
    dryDelay.process (buffer.getReadPointer (0), dryBuffer.getWritePointer (0), n);

    auto& oversampler = *oversamplers[static_cast<size_t> (currentOversamplingIndex)];
    juce::dsp::AudioBlock<float> hostBlock (buffer.getArrayOfWritePointers(), 1, static_cast<size_t> (n));
    auto upsampled = oversampler.processSamplesUp (hostBlock);

    float* wet = upsampled.getChannelPointer (0);
    const int numUpsampled = static_cast<int> (upsampled.getNumSamples());

    for (int i = 0; i < numUpsampled; ++i)
        wet[i] = clippingStage->processSample (wet[i]);

    if (numUpsampled > 0)
    {
        // Tone coefficients follow the ramp once per block, from its value
        // at the block's start; the block after the ramp's end gets the target's.
        if (toneSmoothed.isSmoothing())
        {
            toneControl.setTone (toneSmoothed.getCurrentValue());
            toneSmoothed.skip (numUpsampled);
            toneTargetPending = ! toneSmoothed.isSmoothing();
        }
        else if (toneTargetPending)
        {
            toneControl.setTone (toneSmoothed.getTargetValue());
            toneTargetPending = false;
        }

        toneControl.process (&wet, 1, numUpsampled);
    }

    for (int i = 0; i < numUpsampled; ++i)
        wet[i] = outputStage->processSample (wet[i], levelGain.getNextValue());

    oversampler.processSamplesDown (hostBlock);

    float* out = buffer.getWritePointer (0);
    const float* dry = dryBuffer.getReadPointer (0);

    for (int i = 0; i < n; ++i)
    {
        const float b = bypassGain.getNextValue();
        out[i] = b * out[i] + (1.0f - b) * dry[i];
    }

    // A finite input can still overflow the circuit (a huge sample, say).
    // Checked once per block: what would stick in a memory is silenced
    // here, and the chain starts the next block clean.
    if (! (clippingStage->hasFiniteState() && toneControl.hasFiniteState() && outputStage->hasFiniteState()
           && allFinite (out, n)))
    {
        juce::FloatVectorOperations::clear (out, n);
        resetChainState();
    }

    copyChannelZeroToOthers (buffer, n);
}

void Tarnhowl2Processor::resetChainState() noexcept
{
    // What prepareToPlay would leave with the settings of this block, reached
    // without allocating: the memories cleared, every ramp at its end, the
    // tone coefficients for the tone in force.
    levelGain.setCurrentAndTargetValue (levelGain.getTargetValue());
    toneSmoothed.setCurrentAndTargetValue (toneSmoothed.getTargetValue());
    toneControl.setTone (toneSmoothed.getCurrentValue());
    toneControl.reset();
    toneTargetPending = false;
    clippingStage->reset();
    outputStage->reset();
    oversamplers[static_cast<size_t> (currentOversamplingIndex)]->reset();
    dryDelay.reset();
    bypassGain.setCurrentAndTargetValue (bypassGain.getTargetValue());
}

void Tarnhowl2Processor::copyChannelZeroToOthers (juce::AudioBuffer<float>& buffer, int numSamples) noexcept
{
    for (int channel = 1; channel < buffer.getNumChannels(); ++channel)
        buffer.copyFrom (channel, 0, buffer, 0, 0, numSamples);
}

juce::AudioProcessorParameter* Tarnhowl2Processor::getBypassParameter() const
{
    // The framework's LV2 wrapper writes the host's "enabled" port into the
    // bypass parameter before every block, which would undo the footswitch,
    // its automation and a restored state. There the host's bypass arrives
    // through processBlockBypassed instead.
    if (wrapperType == wrapperType_LV2)
        return nullptr;

    return apvts.getParameter (ParamIDs::bypass);
}

void Tarnhowl2Processor::handleAsyncUpdate()
{
    setLatencySamples (pendingLatencySamples.load());
}

double Tarnhowl2Processor::getTailLengthSeconds() const
{
    return 0.0;
}
bool Tarnhowl2Processor::acceptsMidi() const
{
    return false;
}
bool Tarnhowl2Processor::producesMidi() const
{
    return false;
}
bool Tarnhowl2Processor::hasEditor() const
{
    return true;
}

// createEditor is defined with the editor (editor/CreateEditor.cpp): the
// engine does not include the editor's headers.

int Tarnhowl2Processor::getNumPrograms()
{
    return presetManager.numFactoryPresets;
}

// A host calls the program functions on a thread of its own, and may do so
// while its UI thread is held up by a call that the message thread made into
// the host: they wait for nothing of the message thread's, and they never
// read the user presets that the editor changes there.
int Tarnhowl2Processor::getCurrentProgram()
{
    return presetManager.getCurrentProgram();
}

void Tarnhowl2Processor::setCurrentProgram (int index)
{
    if (index < 0 || index >= presetManager.numFactoryPresets)
        return;

    presetManager.loadFactoryPreset (index);
}

const juce::String Tarnhowl2Processor::getProgramName (int index)
{
    if (index < 0 || index >= presetManager.numFactoryPresets)
        return {};

    return PresetManager::getFactoryProgramName (index);
}

void Tarnhowl2Processor::changeProgramName (int, const juce::String&) {}

void Tarnhowl2Processor::getStateInformation (juce::MemoryBlock& destData)
{
    const auto state = apvts.copyState();

    if (const auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void Tarnhowl2Processor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto xml = HostState::readXml (data, sizeInBytes);

    // The root is compared ignoring case; hasTagName would do that too, but
    // asserts when the case differs.
    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (apvts.state.getType().toString()))
        return;

    HostState::cleanRestoredXml (*xml);
    HostState::keepMissingParameters (*xml, apvts);
    apvts.replaceState (juce::ValueTree::fromXml (*xml));
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new Tarnhowl2Processor();
}
