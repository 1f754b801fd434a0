// tarnhowl_render: plays a signal through an installed VST3 or LV2 bundle the
// way a host does and writes the result as a 32-bit float WAV file.

#include "HostedParameters.h"
#include "OfflineRender.h"
#include "PluginLoader.h"

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

namespace
{
    // Long enough for the plug-in's asynchronous latency report to reach us.
    constexpr int kMessageWaitMs = 100;

    int fail (const juce::String& message)
    {
        std::cerr << "tarnhowl_render: " << message << "\n";
        return 1;
    }

    int render (const tarnhowl::RenderOptions& options)
    {
        if (options.format.empty() || options.pluginPath.empty())
            return fail ("--format and --plugin are required\n" + juce::String (tarnhowl::renderUsage()));

        const auto input = tarnhowl::loadRenderInput (options);

        if (! input)
            return fail ("cannot read " + juce::String (options.inputPath));

        tarnhowl::PluginLoader loader;
        const auto format =
            options.format == "vst3" ? tarnhowl::PluginFormatKind::vst3 : tarnhowl::PluginFormatKind::lv2;
        auto loaded = loader.load (format, tarnhowl::fileFromArgument (options.pluginPath), options.sampleRate,
                                   options.blockSize);

        if (loaded.instance == nullptr)
            return fail (loaded.error);

        auto& plugin = *loaded.instance;

        // A new LV2 instance is prepared at once and queues a latency report on
        // the plug-in's own message thread; let it arrive before our
        // preparation replaces that instance.
        tarnhowl::pumpMessages (kMessageWaitMs);

        if (options.program >= 0)
            plugin.setCurrentProgram (options.program);

        for (const auto& [id, value] : options.parameters)
            if (! tarnhowl::setHostedParameter (plugin, id, value))
                return fail ("the plug-in has no parameter " + juce::String (id));

        plugin.setRateAndBufferSizeDetails (options.sampleRate, options.blockSize);
        plugin.prepareToPlay (options.sampleRate, options.blockSize);
        tarnhowl::pumpMessages (kMessageWaitMs);

        const auto output = tarnhowl::renderInBlocks (plugin, *input, options.blockSize);

        // An LV2 host learns the latency only from a processed block, and the
        // plug-in reports a new one from its own message thread, which a busy
        // machine may not run before the last block of a short render. One
        // more block, once the report has had time to arrive, brings it.
        tarnhowl::pumpMessages (kMessageWaitMs);
        {
            juce::AudioBuffer<float> silence (
                std::max (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels()), options.blockSize);
            silence.clear();
            juce::MidiBuffer midi;
            plugin.processBlock (silence, midi);
        }
        plugin.releaseResources();
        std::cout << "latency: " << plugin.getLatencySamples() << " samples\n";

        if (! tarnhowl::writeFloatWav (tarnhowl::fileFromArgument (options.outputPath), output, options.sampleRate))
            return fail ("cannot write " + juce::String (options.outputPath));

        return 0;
    }
}

int main (int argc, char** argv)
{
    const auto parsed = tarnhowl::parseRenderOptions (std::vector<std::string> (argv + 1, argv + argc));

    if (! parsed.options)
        return fail (juce::String (parsed.error) + "\n" + tarnhowl::renderUsage());

    if (parsed.options->parametersAfterPrepare)
        return fail ("--order applies to the in-process renderer only: a host follows its format's order");

    juce::ScopedJuceInitialiser_GUI juce;
    return render (*parsed.options);
}
