#include "DesktopWindow.h"

#include "MessagePump.h"

namespace testing_helpers
{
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

        return component.getPeer()->isFocused();
    }
}
