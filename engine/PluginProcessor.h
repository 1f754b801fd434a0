#pragma once

#include "PresetManager.h"
#include "dsp/DryDelay.h"
#include "dsp/ToneControl.h"

class ClippingStage;
class OutputStage;

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <memory>
#include <optional>

class Tarnhowl2Processor : public juce::AudioProcessor, private juce::AsyncUpdater
{
public:
    Tarnhowl2Processor();
    ~Tarnhowl2Processor() override;

    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;

    using AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;

    // A host's bypass where the format has no bypass parameter of ours (LV2's
    // "enabled" port): the pedal bypasses as with the footswitch.
    using AudioProcessor::processBlockBypassed;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    // The footswitch is the host's bypass: a host's bypass button engages and
    // bypasses the pedal as the footswitch does (under LV2 through
    // processBlockBypassed instead, see the definition).
    juce::AudioProcessorParameter* getBypassParameter() const override;

    // The tone filter in force, for inspection.
    const ToneControl& getToneControl() const noexcept { return toneControl; }

private:
    // Taken by the destructor when the instance is closed off the message
    // thread; declared first so that it is released after every other member.
    std::optional<juce::MessageManagerLock> closingLock;

public:
    juce::AudioProcessorValueTreeState apvts;
    PresetManager presetManager;

private:
    void handleAsyncUpdate() override;
    void applyOversamplingFactor (int index);
    void process (juce::AudioBuffer<float>& buffer, bool bypassedByHost);
    void processChain (juce::AudioBuffer<float>& buffer, bool bypassedByHost) noexcept;
    void resetChainState() noexcept;
    int bypassRampSteps (int bypassMode) const noexcept;
    static void copyChannelZeroToOthers (juce::AudioBuffer<float>& buffer, int numSamples) noexcept;

    // The Level value, ramped at the oversampled rate, that the output stage
    // applies to each sample.
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> levelGain { 0.0f };
    // The wet share of the output: 1 engaged, 0 bypassed, in between during
    // a "Soft" crossfade; the dry share is 1 - bypassGain.
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> bypassGain { 0.0f };
    int lastBypassMode = 0;
    juce::AudioBuffer<float> dryBuffer;
    DryDelay dryDelay;
    ToneControl toneControl;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> toneSmoothed { 0.5f };
    // Set when a tone ramp ended inside a block that was filtered with the
    // ramp's value at the block's start: the next block designs the target's.
    bool toneTargetPending = false;
    std::unique_ptr<ClippingStage> clippingStage;
    std::unique_ptr<OutputStage> outputStage;
    std::array<std::unique_ptr<juce::dsp::Oversampling<float>>, 3> oversamplers;
    int currentOversamplingIndex = 0;
    int currentDiodeMode = 0;
    double hostSampleRate = 44100.0;
    int maxBlockSize = 0;
    std::atomic<int> pendingLatencySamples { 0 };

    // The tree's raw-value atomics, looked up once so that a block only loads them.
    struct RawParameters
    {
        std::atomic<float>* drive;
        std::atomic<float>* tone;
        std::atomic<float>* level;
        std::atomic<float>* bypass;
        std::atomic<float>* bypassMode;
        std::atomic<float>* oversampling;
        std::atomic<float>* diodeMode;
    };
    const RawParameters parameters;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Tarnhowl2Processor)
};
