#include "DiodeModesFigure.h"

#include "ClipperCurves.h"
#include "Palette.h"
#include "engine/ParameterIDs.h"

#include <cmath>
#include <iterator>

namespace curves
{
    namespace
    {
        struct DriveSetting
        {
            float drive;
            const char* label;
            juce::Colour colour;
        };

        const DriveSetting kDrives[] = {
            { 0.1f, "0.1", palette::paleGold },
            { 0.5f, "0.5", palette::amber },
            { 0.9f, "0.9", palette::red },
        };

        // Twice 44.1 kHz: the default 2x oversampling at the commonest host rate.
        // A 1 kHz sine sits above the gain leg's 720 Hz corner, where the stage
        // has most of its gain. Three time constants of the 15.9 Hz input
        // high-pass after each half-decibel step of level: the peaks then read
        // within 0.02 dB of those of a stage run for a tenth of a second from rest.
        constexpr ClipperMeasurement kMeasurement { 88200.0, 1000.0, 0.03 };

        constexpr double kInputFromDb = -60.0;
        constexpr double kInputToDb = 0.0;
        constexpr double kInputStepDb = 0.5;
        constexpr double kOutputFromDb = -50.0;
        constexpr double kOutputToDb = 10.0;

        double toDb (double gain)
        {
            return 20.0 * std::log10 (gain);
        }

        Axis dbAxis (const juce::String& title, double from, double to)
        {
            Axis axis;
            axis.title = title;
            axis.min = from;
            axis.max = to;
            axis.labelledGridLines = steps (from, to, 10.0);
            axis.minorGridLines = steps (from + 5.0, to, 10.0);
            axis.formatLabel = wholeNumberLabel;
            return axis;
        }
    }

    Figure makeDiodeModesFigure()
    {
        Figure figure;
        figure.title = "How hard each voice clips";
        figure.subtitle =
            "Peak level out of the clipping stage for a 1 kHz sine in, measured on the engine at 88.2 kHz";
        figure.legendTitle = "Drive";

        for (const auto& setting : kDrives)
            figure.legend.push_back ({ setting.label, setting.colour, false });

        figure.legend.push_back ({ "unity", palette::cream.withAlpha (0.5f), true });

        std::vector<double> inputPeaks;

        for (const double db : steps (kInputFromDb, kInputToDb, kInputStepDb))
            inputPeaks.push_back (std::pow (10.0, db / 20.0));

        for (int diodeMode = 0; diodeMode < static_cast<int> (DiodeMode::kNames.size()); ++diodeMode)
        {
            Panel panel;
            panel.title = DiodeMode::kNames[static_cast<size_t> (diodeMode)];
            panel.x = dbAxis ("input peak (dBFS)", kInputFromDb, kInputToDb);
            panel.y = dbAxis ("output peak (dB)", kOutputFromDb, kOutputToDb);

            // Output equal to input, for reference: the stage adds gain wherever a curve lies above it.
            panel.curves.push_back ({ palette::cream.withAlpha (0.5f),
                                      { { kOutputFromDb, kOutputFromDb }, { kOutputToDb, kOutputToDb } },
                                      true,
                                      1.2f });

            for (const auto& setting : kDrives)
            {
                Curve curve;
                curve.colour = setting.colour;

                for (const auto& point : measurePeakTransfer (diodeMode, setting.drive, inputPeaks, kMeasurement))
                    curve.points.push_back ({ toDb (point.inputPeak), toDb (point.outputPeak) });

                panel.curves.push_back (std::move (curve));
            }

            figure.panels.push_back (std::move (panel));
        }

        return figure;
    }
}
