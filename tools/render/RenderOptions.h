/*
 * Turns a program's arguments into a RenderOptions, starting from the defaults and replacing a
 * field only when its option appears. Arguments are read as pairs: each key is followed by exactly
 * one value. Numbers must parse completely. The result holds either the options or the text of the
 * first error, and parsing stops at that first error. After the loop, the output path is required
 * and the rate, block size and length are range-checked.
 */
#pragma once

// Command line of the render programs. Shared by the hosting render tool and
// the in-process renderer so that both read the same settings the same way.

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tarnhowl
{
    // A field keeps its default value whenever its option is absent.
    struct RenderOptions
    {
        std::string format; // "vst3" or "lv2"; unused in-process
        std::string pluginPath; // the bundle; unused in-process
        int program = -1; // host program, -1 for none
        std::vector<std::pair<std::string, float>> parameters; // parameter ID and raw value
        double sampleRate = 48000.0;
        int blockSize = 512;
        double seconds = 2.0;
        std::string inputPath; // empty: the plucked-string signal
        std::string outputPath;
        // Only for the in-process renderer: hand over the parameters after
        // prepareToPlay instead of before, the order in which JUCE's LV2 wrapper
        // delivers a host's values (it prepares each new instance at once).
        bool parametersAfterPrepare = false;
    };

    struct ParsedRenderOptions
    {
        // Set only on success, when error is empty; on failure it is empty and error holds the
        // message.
        std::optional<RenderOptions> options;
        std::string error;
    };

    inline const char* renderUsage()
    {
        return "options: [--format vst3|lv2 --plugin <bundle>] [--program N] [--param id=value ...]\n"
               "         [--rate Hz] [--block samples] [--seconds s] [--input in.wav] --output out.wav\n"
               "         in-process only: [--order params-first|prepare-first]\n"
               "parameter values are raw: 0..1 for drive, tone and level, 0/1 for bypass,\n"
               "the choice index for bypassMode, oversampling and diodeMode\n";
    }

    inline ParsedRenderOptions parseRenderOptions (const std::vector<std::string>& args)
    {
        RenderOptions options;

        const auto fail = [] (const std::string& message) { return ParsedRenderOptions { std::nullopt, message }; };

        // Succeeds only when strtod consumed the whole, non-empty text, so "2.5x" and "" fail
        // while "2.5" passes.
        const auto toNumber = [] (const std::string& text, double& result)
        {
            char* end = nullptr;
            result = std::strtod (text.c_str(), &end);
            return ! text.empty() && end == text.c_str() + text.size();
        };

        for (std::size_t i = 0; i < args.size(); ++i)
        {
            const auto& key = args[i];

            // Checked before the key is recognised, so a trailing unknown key reports a missing
            // value rather than an unknown option.
            if (i + 1 >= args.size())
                return fail ("missing value after " + key);

            // Advancing i here makes each loop pass consume a key and its value.
            const auto& value = args[++i];
            double number = 0.0;

            // Text-valued keys are matched first. Any later key must carry a number, so an unknown
            // key with a non-numeric value is reported as a bad number. The number for --program
            // or --block is truncated when cast, so 2.9 becomes 2.
            if (key == "--format")
            {
                if (value != "vst3" && value != "lv2")
                    return fail ("unknown format " + value);

                options.format = value;
            }
            else if (key == "--plugin")
                options.pluginPath = value;
            else if (key == "--input")
                options.inputPath = value;
            else if (key == "--output")
                options.outputPath = value;
            else if (key == "--order")
            {
                if (value != "params-first" && value != "prepare-first")
                    return fail ("expected params-first or prepare-first after --order, got " + value);

                // Any other value was rejected above, so params-first yields false.
                options.parametersAfterPrepare = value == "prepare-first";
            }
            else if (key == "--param")
            {
                // Splits at the first '=': "drive=0.5" gives ("drive", 0.5f), while "a=b=1" fails
                // because "b=1" is not a number.
                const auto equals = value.find ('=');

                if (equals == std::string::npos || equals == 0 || ! toNumber (value.substr (equals + 1), number))
                    return fail ("expected id=value after --param, got " + value);

                // A repeated id is appended again rather than replacing the earlier entry, so both
                // values stay in argument order.
                options.parameters.emplace_back (value.substr (0, equals), static_cast<float> (number));
            }
            else if (! toNumber (value, number))
                return fail ("expected a number after " + key + ", got " + value);
            else if (key == "--program")
                options.program = static_cast<int> (number);
            else if (key == "--rate")
                options.sampleRate = number;
            else if (key == "--block")
                options.blockSize = static_cast<int> (number);
            else if (key == "--seconds")
                options.seconds = number;
            else
                return fail ("unknown option " + key);
        }

        if (options.outputPath.empty())
            return fail ("--output is required");

        // A length of zero seconds passes this check; rate and block size must be above zero.
        if (options.sampleRate <= 0.0 || options.blockSize <= 0 || options.seconds < 0.0)
            return fail ("rate, block and seconds must be positive");

        return { options, {} };
    }
}
