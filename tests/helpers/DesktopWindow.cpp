// The framework's X11 declarations (its display connection and its lock)
// come with its GUI header only when asked for before it is included; this
// file is therefore compiled without the precompiled header.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "DesktopWindow.h"

#include "MessageLoop.h"

#include <juce_events/native/juce_linux_EventLoopInternal.h>

namespace testing_helpers
{
    void deliverWindowEvents()
    {
        auto* display = juce::XWindowSystem::getInstance()->getDisplay();

        if (display == nullptr)
            return;

        // A round trip on the framework's own connection: every event the
        // display sent before it is now read into that connection's queue...
        {
            juce::XWindowSystemUtilities::ScopedXLock lock;
            juce::X11Symbols::getInstance()->xSync (display, False);
        }

        // ...where the framework would leave it until the connection is
        // readable again; its handler takes the whole queue.
        juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (
            juce::X11Symbols::getInstance()->xConnectionNumber (display));
    }

    DesktopWindow::DesktopWindow (juce::Component& componentToShow, juce::Point<int> topLeft)
        : component (componentToShow)
    {
        component.setTopLeftPosition (topLeft);
        component.addToDesktop (0);
        component.setVisible (true);
        deliverWindowEvents();
        deliverPostedMessages();
    }

    DesktopWindow::~DesktopWindow()
    {
        component.removeFromDesktop();
        deliverWindowEvents();
        deliverPostedMessages();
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

        if (! runUntil ([this] { return component.getPeer()->isFocused(); }, milliseconds))
            return false;

        // Handled only later, the window's focus-in event would hand the focus
        // back to the window's own component, taking it from whatever the
        // test focuses meanwhile.
        deliverWindowEvents();
        return true;
    }
}
