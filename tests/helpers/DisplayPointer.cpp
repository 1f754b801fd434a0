#include "DisplayPointer.h"

// After JUCE's headers: Xlib's macros clash with JUCE's names.
#include <X11/Xlib.h>

namespace testing_helpers
{
    void moveDisplayPointer (juce::Point<int> screenPosition)
    {
        if (auto* display = XOpenDisplay (nullptr))
        {
            XWarpPointer (display, None, DefaultRootWindow (display), 0, 0, 0, 0, screenPosition.x, screenPosition.y);
            XSync (display, False);
            XCloseDisplay (display);
        }
    }
}
