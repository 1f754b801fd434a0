#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The editor's own look: flat dark buttons with white text for the preset bar,
// the panels and the dialogs, a dark gear menu, and a dark tooltip style.
// Everything else is LookAndFeel_V4's dark scheme.
class PresetBarLookAndFeel : public juce::LookAndFeel_V4
{
public:
    PresetBarLookAndFeel() = default;
    ~PresetBarLookAndFeel() override = default;

    // The component ID of the gear button, whose glyph is drawn larger.
    static constexpr const char* kGearButtonID = "gear";

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool isMouseOver, bool isDown) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool isMouseOver, bool isDown) override;

    void drawPopupMenuBackground (juce::Graphics& g, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;

    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPosition,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height) override;
};
