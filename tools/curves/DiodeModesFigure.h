#pragma once

#include "Figure.h"

namespace curves
{
    // The clipping stage's peak-in to peak-out curves: one panel per diode
    // mode, one curve per drive setting, measured on the engine.
    Figure makeDiodeModesFigure();
}
