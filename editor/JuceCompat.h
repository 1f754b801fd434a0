#pragma once

// The few things that JUCE 8 spells differently from the JUCE 7.0.5 we build
// against, gathered here so that moving to JUCE 8 touches only this file.
// Each gives the same font, metrics and result as its JUCE 8 counterpart.

#include <juce_gui_basics/juce_gui_basics.h>

namespace compat
{
    // JUCE 8: juce::FontOptions (height): the default sans-serif typeface, plain.
    inline juce::Font plainFont (float height)
    {
        return juce::Font (height);
    }

    // JUCE 8: juce::FontOptions (height).withStyle ("Bold").
    inline juce::Font boldFont (float height)
    {
        return juce::Font (height, juce::Font::bold);
    }

    // JUCE 8: juce::FontOptions (height).withStyle ("Bold") with underline.
    inline juce::Font boldUnderlinedFont (float height)
    {
        return juce::Font (height, juce::Font::bold | juce::Font::underlined);
    }

    // JUCE 8: juce::GlyphArrangement::getStringBounds (font, text).
    inline juce::Rectangle<float> stringBounds (const juce::Font& font, const juce::String& text)
    {
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (font, text, 0.0f, 0.0f);
        return glyphs.getBoundingBox (0, -1, true);
    }

    // JUCE 8: juce::GlyphArrangement::getStringWidth (font, text).
    inline float stringWidth (const juce::Font& font, const juce::String& text)
    {
        return stringBounds (font, text).getWidth();
    }
}
