#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace testing_helpers
{
    // The button of a text among a component's children; null when there is none.
    inline juce::TextButton* findButton (juce::Component& parent, const juce::String& text)
    {
        for (auto* child : parent.getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*> (child);
                button != nullptr && button->getButtonText() == text)
                return button;

        return nullptr;
    }
}
