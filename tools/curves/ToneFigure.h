#pragma once

#include "Figure.h"

namespace curves
{
    // The tone control's magnitude response at a few tone settings, from the
    // engine's coefficients.
    Figure makeToneFigure();
}
