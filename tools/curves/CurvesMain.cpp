// tarnhowl_curves: draws how the pedal sounds, from the engine itself, as two
// PNG charts: the clipping stage's input-to-output curves for the three
// voices, and the tone control's frequency response.
//
//     tarnhowl_curves <output folder>
//
// writes curves-voices.png and curves-tone.png into the folder. No display
// is needed: the charts are drawn into images with JUCE's software renderer.

#include "DiodeModesFigure.h"
#include "FigureRenderer.h"
#include "ToneFigure.h"

#include <juce_events/juce_events.h>

#include <iostream>

namespace
{
    // Drawn at twice the size they are shown at, so that they stay sharp on high-density screens.
    constexpr int kWidthPoints = 900;
    constexpr int kHeightPoints = 420;
    constexpr float kPixelsPerPoint = 2.0f;

    bool write (const curves::FigureRenderer& renderer, const curves::Figure& figure, const juce::File& file)
    {
        if (! curves::FigureRenderer::writePng (renderer.render (figure), file))
        {
            std::cerr << "could not write " << file.getFullPathName() << "\n";
            return false;
        }

        std::cout << file.getFullPathName() << "\n";
        return true;
    }
}

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: tarnhowl_curves <output folder>\n";
        return 2;
    }

    // Fonts come through the framework's GUI initialisation.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);

    if (! folder.createDirectory())
    {
        std::cerr << "could not create " << folder.getFullPathName() << "\n";
        return 1;
    }

    const curves::FigureRenderer renderer (kWidthPoints, kHeightPoints, kPixelsPerPoint);
    const bool ok = write (renderer, curves::makeDiodeModesFigure(), folder.getChildFile ("curves-voices.png"))
                    && write (renderer, curves::makeToneFigure(), folder.getChildFile ("curves-tone.png"));
    return ok ? 0 : 1;
}
