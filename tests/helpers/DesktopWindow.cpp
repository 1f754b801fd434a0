#include "DesktopWindow.h"

#include "MessagePump.h"

// After JUCE's headers: Xlib's macros clash with JUCE's names.
#include <X11/Xlib.h>

namespace testing_helpers
{
    namespace
    {
        // Has the framework handle the X events that Xlib has already read
        // from the display connection. The framework reads the connection only
        // when it becomes readable, so events that Xlib took in during another
        // request (asking who has the focus reads everything pending) wait
        // there until the next event arrives: an event of no meaning sent to
        // the window makes the connection readable again.
        void deliverQueuedWindowEvents (juce::ComponentPeer& peer)
        {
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

    DesktopWindow::DesktopWindow (juce::Component& componentToShow, juce::Point<int> topLeft)
        : component (componentToShow)
    {
        component.setTopLeftPosition (topLeft);
        component.addToDesktop (0);
        component.setVisible (true);
        tarnhowl::pumpMessages (20);
    }

    DesktopWindow::~DesktopWindow()
    {
        component.removeFromDesktop();
        tarnhowl::pumpMessages (10);
    }

    juce::ComponentPeer& DesktopWindow::peer() const
    {
        auto* p = component.getPeer();
        jassert (p != nullptr);
        return *p;
    }

    bool DesktopWindow::waitForFocus (int milliseconds) const
    {
        component.toFront (true);
        const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (milliseconds);

        while (! component.getPeer()->isFocused() && juce::Time::getMillisecondCounter() < end)
            tarnhowl::pumpMessages (10);

        if (! component.getPeer()->isFocused())
            return false;

        // Handled only later, the window's focus-in event would hand the focus
        // back to the window's own component, taking it from whatever the
        // test focuses meanwhile.
        deliverQueuedWindowEvents (*component.getPeer());
        return true;
    }
}
