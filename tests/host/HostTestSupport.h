#pragma once

// What the host tests share: where the built bundles and render programs are,
// and opening the plug-in through one of its formats.

#include "PluginLoader.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <string>

namespace tarnhowl::test
{
    // JUCE 7.0.5's VST3 wrapper on Linux runs the plug-in's message loop on a
    // thread of its own, so its latency report reaches the host context off
    // the host's message thread; JUCE's host copes with that, but asserts.
    inline constexpr const char* kToleratedAssertion = "juce_VST3PluginFormat.cpp:3635";

    // The rate and block size at which the tests open and run the plug-in.
    inline constexpr double kSampleRate = 48000.0;
    inline constexpr int kBlockSize = 512;

    juce::File bundleFor (PluginFormatKind format);
    std::string formatName (PluginFormatKind format);

    juce::File renderTool();
    juce::File inProcessRenderTool();

    // Plays one block of kBlockSize samples of silence through a plug-in
    // prepared for kBlockSize.
    void processOneBlock (juce::AudioPluginInstance& instance);

    // A plug-in instance opened as a host opens it, with the loader it needs.
    struct HostedPlugin
    {
        std::unique_ptr<PluginLoader> loader;
        std::unique_ptr<juce::AudioPluginInstance> instance;
    };

    // Opens the built bundle of the given format; records a fatal failure and
    // returns no instance if that fails.
    HostedPlugin openPlugin (PluginFormatKind format);
}
