// tarnhowl_render_inprocess: the reference for the hosted renders. It drives
// Tarnhowl2Processor directly, with no format wrapper in between, and takes
// the same options and writes the same WAV format as tarnhowl_render.

#include "OfflineRender.h"
#include "engine/PluginProcessor.h"
#include "helpers/MessageLoop.h"

#include <iostream>
#include <string>
#include <vector>

namespace
{
    // Prints the message under the tool's name on stderr and returns 1, so callers can return it
    // directly as the exit code.
    int fail (const std::string& message)
    {
        std::cerr << "tarnhowl_render_inprocess: " << message << "\n";
        return 1;
    }

    // Each raw value goes through convertTo0to1 before it reaches the parameter. Stops at the
    // first unknown id and returns false, leaving any earlier ids already set.
    bool setParameters (Tarnhowl2Processor& processor, const tarnhowl::RenderOptions& options)
    {
        for (const auto& [id, value] : options.parameters)
        {
            auto* parameter = processor.apvts.getParameter (id);

            if (parameter == nullptr)
                return false;

            parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
        }

        return true;
    }

    int render (const tarnhowl::RenderOptions& options)
    {
        const auto input = tarnhowl::loadRenderInput (options);

        if (! input)
            return fail ("cannot read " + options.inputPath);

        Tarnhowl2Processor processor;

        // A negative program means none was asked for. Setting the program first lets the --param
        // values override its settings.
        if (options.program >= 0)
            processor.setCurrentProgram (options.program);

        // parametersAfterPrepare picks whether the values arrive before or after prepareToPlay, so
        // the reference can follow the order the hosted format uses.
        if (! options.parametersAfterPrepare && ! setParameters (processor, options))
            return fail ("unknown parameter in --param");

        processor.setRateAndBufferSizeDetails (options.sampleRate, options.blockSize);
        processor.prepareToPlay (options.sampleRate, options.blockSize);

        if (options.parametersAfterPrepare && ! setParameters (processor, options))
            return fail ("unknown parameter in --param");

        // The latency report the preparation posted.
        testing_helpers::deliverPostedMessages();

        const auto output = tarnhowl::renderInBlocks (processor, *input, options.blockSize);
        processor.releaseResources();

        // Delivers anything posted while rendering, so getLatencySamples is current; the
        // comparison tests parse this "latency: " line from stdout.
        testing_helpers::deliverPostedMessages();
        std::cout << "latency: " << processor.getLatencySamples() << " samples\n";

        if (! tarnhowl::writeFloatWav (tarnhowl::fileFromArgument (options.outputPath), output, options.sampleRate))
            return fail ("cannot write " + options.outputPath);

        return 0;
    }
}

int main (int argc, char** argv)
{
    const auto parsed = tarnhowl::parseRenderOptions (std::vector<std::string> (argv + 1, argv + argc));

    if (! parsed.options)
        return fail (parsed.error + "\n" + tarnhowl::renderUsage());

    // Made only after the options parse, so usage errors exit without starting JUCE; it outlives
    // the processor, which is local to render.
    juce::ScopedJuceInitialiser_GUI juce;
    return render (*parsed.options);
}
