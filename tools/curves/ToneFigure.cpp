/*
 * Builds a one-panel figure of the tone filter's response at five tone settings. Each setting
 * gives both a legend entry and a solid curve in the same colour. Every curve is sampled at 400
 * log-spaced frequencies from 20 Hz to 20 kHz and plotted on a log frequency axis against a -35 to
 * 5 dB gain axis.
 */
#include "ToneFigure.h"

#include "Palette.h"
#include "ToneCurves.h"

#include <cmath>

namespace curves
{
    namespace
    {
        // A tone setting, the label shown for it in the legend, and the colour shared by its
        // legend entry and curve.
        struct ToneSetting
        {
            float tone;
            const char* label;
            juce::Colour colour;
        };

        const ToneSetting kTones[] = {
            { 0.0f, "0", palette::blue },      { 0.25f, "0.25", palette::teal }, { 0.5f, "0.5", palette::paleGold },
            { 0.75f, "0.75", palette::amber }, { 1.0f, "1", palette::red },
        };

        // The tone control runs at the oversampled rate: 2x at 44.1 kHz.
        constexpr double kSampleRate = 88200.0;
        constexpr double kLowestHz = 20.0;
        constexpr double kHighestHz = 20000.0;
        constexpr int kPointsPerCurve = 400;
        constexpr double kLowestDb = -35.0;
        constexpr double kHighestDb = 5.0;

        // Rounds at and above 1 kHz to whole kilohertz, so 2000 becomes "2k" and 500 stays "500".
        juce::String frequencyLabel (double hz)
        {
            return hz >= 1000.0 ? juce::String (juce::roundToInt (hz / 1000.0)) + "k"
                                : juce::String (juce::roundToInt (hz));
        }

        Axis frequencyAxis()
        {
            Axis axis;
            axis.title = "frequency (Hz)";
            axis.min = kLowestHz;
            axis.max = kHighestHz;
            axis.logarithmic = true;

            // 1-2-5 steps labelled, every other whole step as a faint line.
            for (double decade = 10.0; decade <= kHighestHz; decade *= 10.0)
            {
                // Over the decades 10 to 10000, the labelled lines fall at 20, 50, 100, 200, 500,
                // 1k, 2k, 5k, 10k and 20k. The value 10 is dropped because it is below the 20 Hz
                // floor.
                for (const double step : { 1.0, 2.0, 5.0 })
                    if (const double f = step * decade; f >= kLowestHz && f <= kHighestHz)
                        axis.labelledGridLines.push_back (f);

                // Minor lines sit at 3 to 9 times each decade, within range, so from 30 Hz up to 9
                // kHz.
                for (const double step : { 3.0, 4.0, 6.0, 7.0, 8.0, 9.0 })
                    if (const double f = step * decade; f >= kLowestHz && f <= kHighestHz)
                        axis.minorGridLines.push_back (f);
            }

            axis.formatLabel = frequencyLabel;
            return axis;
        }

        Axis gainAxis()
        {
            Axis axis;
            axis.title = "gain (dB)";
            axis.min = kLowestDb;
            axis.max = kHighestDb;
            axis.labelledGridLines = steps (-30.0, 0.0, 10.0);
            axis.minorGridLines = steps (kLowestDb, kHighestDb, 10.0);
            axis.formatLabel = wholeNumberLabel;
            return axis;
        }
    }

    Figure makeToneFigure()
    {
        Figure figure;
        figure.title = "What the Tone knob does";
        figure.subtitle = "Frequency response of the tone filter, from the engine's coefficients at 88.2 kHz";
        figure.legendTitle = "Tone";

        for (const auto& setting : kTones)
            figure.legend.push_back ({ setting.label, setting.colour, false });

        std::vector<double> frequencies;

        // Frequency i is 20 times 1000 to the power i/399. So i = 0 gives 20 Hz, i = 133 gives 200
        // Hz and i = 399 gives 20 kHz, evenly spaced along the log axis.
        for (int i = 0; i < kPointsPerCurve; ++i)
            frequencies.push_back (kLowestHz * std::pow (kHighestHz / kLowestHz, i / (kPointsPerCurve - 1.0)));

        Panel panel;
        panel.x = frequencyAxis();
        panel.y = gainAxis();

        // Curves follow the kTones order, the same order as the legend.
        for (const auto& setting : kTones)
        {
            Curve curve;
            curve.colour = setting.colour;

            for (const auto& point : toneResponse (setting.tone, kSampleRate, frequencies))
                curve.points.push_back ({ point.frequency, point.gainDb });

            panel.curves.push_back (std::move (curve));
        }

        figure.panels.push_back (std::move (panel));
        return figure;
    }
}
