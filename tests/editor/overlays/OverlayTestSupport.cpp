/*
 * Sends a client message to the peer's X window over a separate display connection, then pumps the
 * message loop so that the window events queued for the peer get handled.
 */
#include "OverlayTestSupport.h"

// After JUCE's headers: Xlib's macros clash with JUCE's names.
#include <X11/Xlib.h>

namespace overlay_tests
{
    void deliverQueuedWindowEvents (juce::ComponentPeer& peer)
    {
        // When no X display can be opened, no message is sent and only the pump runs.
        if (auto* display = XOpenDisplay (nullptr))
        {
            XEvent event {};
            event.xclient.type = ClientMessage;
            event.xclient.window = reinterpret_cast<::Window> (peer.getNativeHandle());
            event.xclient.message_type = XInternAtom (display, "TARNHOWL_TEST_WAKE_UP", False);
            event.xclient.format = 32;
            XSendEvent (display, event.xclient.window, False, NoEventMask, &event);
            XCloseDisplay (display);
        }

        tarnhowl::pumpMessages (30);
    }
}
