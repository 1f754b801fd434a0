#include "OverlayFocusTrap.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace
{
    bool isWithin (const juce::Component& outer, const juce::Component* component)
    {
        return component != nullptr && (component == &outer || outer.isParentOf (component));
    }
}

OverlayFocusTrap::OverlayFocusTrap (juce::Component& windowToGuard) : window (windowToGuard)
{
    window.addComponentListener (this);
}

OverlayFocusTrap::~OverlayFocusTrap()
{
    window.removeComponentListener (this);

    for (auto& overlay : overlays)
    {
        if (overlay != nullptr)
        {
            overlay->removeComponentListener (this);
            overlay->removeKeyListener (this);
        }
    }

    reopen();
}

void OverlayFocusTrap::watch (juce::Component& overlay)
{
    if (isWatched (&overlay))
        return;

    overlays.emplace_back (&overlay);
    overlay.addComponentListener (this);
    overlay.addKeyListener (this);
    update();
}

juce::Component* OverlayFocusTrap::frontOverlay() const
{
    for (int i = window.getNumChildComponents(); --i >= 0;)
        if (auto* child = window.getChildComponent (i); child->isVisible() && isWatched (child))
            return child;

    return nullptr;
}

bool OverlayFocusTrap::isWatched (const juce::Component* component) const
{
    return std::any_of (overlays.begin(), overlays.end(),
                        [component] (const Pointer& overlay) { return overlay.getComponent() == component; });
}

bool OverlayFocusTrap::isInsideAnOverlay (const juce::Component* component) const
{
    return std::any_of (overlays.begin(), overlays.end(),
                        [component] (const Pointer& overlay)
                        { return overlay != nullptr && isWithin (*overlay, component); });
}

bool OverlayFocusTrap::windowHasTheKeys() const
{
    // A host's window around the editor counts as the editor's; a focus in
    // another window is left alone.
    if (auto* focused = juce::Component::getCurrentlyFocusedComponent())
        return isWithin (*window.getTopLevelComponent(), focused);

    auto* peer = window.getPeer();
    return peer != nullptr && peer->isFocused();
}

void OverlayFocusTrap::componentVisibilityChanged (juce::Component& component)
{
    if (isWatched (&component))
        update();
}

void OverlayFocusTrap::componentChildrenChanged (juce::Component& component)
{
    // Children added, removed or brought to the front.
    if (&component == &window)
        update();
}

void OverlayFocusTrap::componentEnablementChanged (juce::Component&)
{
    update();
}

void OverlayFocusTrap::componentBeingDeleted (juce::Component& component)
{
    if (! isWatched (&component))
        return;

    // Not an overlay any more from here on: the window is not told of its
    // removal while the window is off the screen.
    overlays.erase (std::remove_if (overlays.begin(), overlays.end(),
                                    [&component] (const Pointer& overlay)
                                    { return overlay == nullptr || overlay.getComponent() == &component; }),
                    overlays.end());
    update();
}

bool OverlayFocusTrap::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    // The framework moves the focus on every Tab that nothing took, with any
    // modifiers, through the whole window: all of them are taken here.
    if (key.getKeyCode() != juce::KeyPress::tabKey)
        return false;

    auto* front = frontOverlay();

    if (front == nullptr)
        return false;

    cycle (*front, ! key.getModifiers().isShiftDown());
    return true;
}

void OverlayFocusTrap::update()
{
    // Moving the focus can make a component answer by showing or hiding
    // another: that change is applied once this one is done.
    if (updating)
    {
        updateAgain = true;
        return;
    }

    const juce::ScopedValueSetter<bool> guard (updating, true);

    do
    {
        updateAgain = false;
        apply();
    } while (updateAgain);
}

void OverlayFocusTrap::apply()
{
    auto* front = frontOverlay();
    auto* focused = juce::Component::getCurrentlyFocusedComponent();

    // What to give the focus back to, taken while no overlay is shown. A
    // prompt that takes the focus as it comes up has it already by then.
    if (! anOverlayWasShown && ! isInsideAnOverlay (focused))
        focusBefore = isWithin (window, focused) ? focused : nullptr;

    reopen();

    const bool wasShown = std::exchange (anOverlayWasShown, front != nullptr);

    if (front == nullptr)
    {
        if (wasShown)
            giveTheFocusBack();

        return;
    }

    closeOffEverythingBut (*front);

    if (! front->isShowing() || ! windowHasTheKeys() || isWithin (*front, focused))
        return;

    front->grabKeyboardFocus();

    // An overlay with no part that takes the keys leaves them to nobody
    // rather than to what lies under it.
    if (auto* still = juce::Component::getCurrentlyFocusedComponent();
        isWithin (window, still) && ! isWithin (*front, still))
        still->giveAwayKeyboardFocus();
}

void OverlayFocusTrap::closeOffEverythingBut (juce::Component& front)
{
    std::function<void (juce::Component&)> closeOffChildren = [&] (juce::Component& parent)
    {
        for (auto* child : parent.getChildren())
        {
            if (child == &front)
                continue;

            if (child->getWantsKeyboardFocus())
            {
                child->setWantsKeyboardFocus (false);
                closedOff.emplace_back (child);
            }
            else if (! child->isEnabled() && ! isWatched (child))
            {
                // Enabled again while covered, it is closed off then.
                child->addComponentListener (this);
                disabledUnder.emplace_back (child);
            }

            closeOffChildren (*child);
        }
    };

    closeOffChildren (window);
}

void OverlayFocusTrap::reopen()
{
    for (auto& component : closedOff)
        if (component != nullptr)
            component->setWantsKeyboardFocus (true);

    for (auto& component : disabledUnder)
        if (component != nullptr)
            component->removeComponentListener (this);

    closedOff.clear();
    disabledUnder.clear();
}

void OverlayFocusTrap::giveTheFocusBack()
{
    const auto target = std::exchange (focusBefore, nullptr);

    if (! windowHasTheKeys())
        return;

    if (target != nullptr && target->isShowing() && target->getWantsKeyboardFocus())
    {
        target->grabKeyboardFocus();
        return;
    }

    // Never left on a hidden part: where the framework would put it.
    if (auto* focused = juce::Component::getCurrentlyFocusedComponent();
        (focused == nullptr || ! focused->isShowing()) && window.isShowing())
        window.grabKeyboardFocus();
}

void OverlayFocusTrap::cycle (juce::Component& front, bool forwards)
{
    std::vector<juce::Component*> parts;

    if (front.getWantsKeyboardFocus())
        parts.push_back (&front);

    for (auto* part : juce::KeyboardFocusTraverser().getAllComponents (&front))
        parts.push_back (part);

    if (parts.empty())
        return;

    const auto count = static_cast<int> (parts.size());
    const auto current = std::find (parts.begin(), parts.end(), juce::Component::getCurrentlyFocusedComponent());
    int next = forwards ? 0 : count - 1;

    if (current != parts.end())
        next = (static_cast<int> (std::distance (parts.begin(), current)) + (forwards ? 1 : count - 1)) % count;

    parts[static_cast<size_t> (next)]->grabKeyboardFocus();
}
