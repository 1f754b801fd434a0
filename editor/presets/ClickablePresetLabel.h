#pragma once

#include "editor/JuceCompat.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The current preset's name in the preset bar, on a dark rounded plate. A
// press with any button reports a click (the editor opens the preset browser
// with it). While the preset has unsaved changes the name follows a white
// "* " marker. A name too wide for the plate is drawn in a smaller font, down
// to about 10 pixels high; one still too wide is cut with an ellipsis, on one
// line, after the marker.
class ClickablePresetLabel : public juce::Component, public juce::SettableTooltipClient
{
public:
    ClickablePresetLabel();
    ~ClickablePresetLabel() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

    // Each stores its value and repaints, even when the value is unchanged.
    void setText (const juce::String& newText);
    void setFont (const juce::Font& newFont);
    void setDirty (bool shouldShowMarker);

    const juce::String& getText() const noexcept { return text; }
    const juce::Font& getFont() const noexcept { return font; }
    bool isDirty() const noexcept { return dirty; }

    std::function<void()> onClick;

private:
    juce::String text { "--" };
    juce::Font font { compat::plainFont (14.0f) };
    bool dirty = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ClickablePresetLabel)
};
