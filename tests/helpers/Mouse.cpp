/*
 * Turns move, press, release, drag and wheel requests into events given to the peer of the
 * target's top-level component. Positions are converted from the target's coordinates into that
 * component's. Each button event also sets the framework's current modifiers, so handlers that ask
 * for them see the buttons held; release clears them. A shared clock stamps every event, with a
 * long step before a press and short steps otherwise.
 */
#include "Mouse.h"

namespace testing_helpers::mouse
{
    namespace
    {
        // Event times far enough apart that the framework never joins two
        // presses into a double click by accident.
        juce::int64 nextEventTime (juce::int64 step = 1000)
        {
            // Starts at the wall-clock time on first use and only grows after that; every event of
            // every call draws on it.
            static juce::int64 time = juce::Time::currentTimeMillis();
            time += step;
            return time;
        }

        juce::ModifierKeys buttonFlag (Button button)
        {
            switch (button)
            {
                case Button::right:
                    return juce::ModifierKeys::rightButtonModifier;
                case Button::middle:
                    return juce::ModifierKeys::middleButtonModifier;
                case Button::left:
                // Any value not listed maps to the left button.
                default:
                    return juce::ModifierKeys::leftButtonModifier;
            }
        }

        void send (juce::Component& target, juce::Point<int> position, juce::ModifierKeys mods, juce::int64 time)
        {
            auto* topLevel = target.getTopLevelComponent();
            auto* peer = topLevel->getPeer();
            jassert (peer != nullptr); // the component must be on the desktop

            // For a target at (100, 0) in its window, position (50, 40) becomes (150, 40) for the
            // peer.
            const auto inPeer = topLevel->getLocalPoint (&target, position).toFloat();
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, inPeer, mods,
                                    juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                    time);
        }

        void sendButtons (juce::Component& target, juce::Point<int> position, juce::ModifierKeys buttons,
                          juce::ModifierKeys keys, juce::int64 time)
        {
            const auto mods = juce::ModifierKeys (buttons.getRawFlags() | keys.getRawFlags());
            // Set before sending, so that code asking for the current modifiers during the event
            // sees these buttons and keys.
            juce::ModifierKeys::currentModifiers = mods;
            send (target, position, mods, time);
        }
    }

    void move (juce::Component& target, juce::Point<int> position)
    {
        sendButtons (target, position, {}, {}, nextEventTime (10));
    }

    void press (juce::Component& target, juce::Point<int> position, Button button, juce::ModifierKeys keys)
    {
        // A button-free move comes a full second after the previous event. This keeps the press
        // that follows far from any earlier press, so the two are never joined into a double
        // click.
        sendButtons (target, position, {}, keys, nextEventTime());
        sendButtons (target, position, buttonFlag (button), keys, nextEventTime (10));
    }

    void release (juce::Component& target, juce::Point<int> position, juce::ModifierKeys keys)
    {
        sendButtons (target, position, {}, keys, nextEventTime (10));
        // Clears all flags after the release, so the keys held for it do not linger into later
        // events.
        juce::ModifierKeys::currentModifiers = {};
    }

    void click (juce::Component& target, juce::Point<int> position, Button button, juce::ModifierKeys keys)
    {
        press (target, position, button, keys);
        release (target, position, keys);
    }

    void doubleClick (juce::Component& target, juce::Point<int> position)
    {
        press (target, position);
        release (target, position);
        // This second press follows the first release by only 50 ms rather than press's 1000 ms
        // step, so the framework counts it as a double click.
        sendButtons (target, position, juce::ModifierKeys::leftButtonModifier, {}, nextEventTime (50));
        release (target, position);
    }

    void drag (juce::Component& target, juce::Point<int> from, juce::Point<int> to, int steps)
    {
        press (target, from);

        for (int i = 1; i <= steps; ++i)
        {
            // Linear steps with integer division: from (0, 0) to (10, 0) in 3 steps gives x = 3, 6
            // and 10, so the last step lands exactly on to.
            const auto p = from + (to - from) * i / steps;
            sendButtons (target, p, juce::ModifierKeys::leftButtonModifier, {}, nextEventTime (20));
        }

        release (target, to);
    }

    void wheel (juce::Component& target, juce::Point<int> position, float deltaY, float deltaX, bool smooth)
    {
        // Moves there first, so the framework has the pointer at that position before the wheel
        // event arrives.
        move (target, position);

        auto* topLevel = target.getTopLevelComponent();
        auto* peer = topLevel->getPeer();
        jassert (peer != nullptr);

        juce::MouseWheelDetails details;
        details.deltaX = deltaX;
        details.deltaY = deltaY;
        details.isReversed = false;
        details.isSmooth = smooth;
        details.isInertial = false;

        peer->handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse,
                                topLevel->getLocalPoint (&target, position).toFloat(), nextEventTime (10), details);
    }

    juce::Point<int> centreOf (juce::Component& target, juce::Component& child)
    {
        // The child's bounds are in its parent's coordinates, so its centre is converted from the
        // parent. Bounds (100, 0, 100, 100) give a centre of (150, 50) in the parent.
        return target.getLocalPoint (child.getParentComponent(), child.getBounds().getCentre());
    }
}
