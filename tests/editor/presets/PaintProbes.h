#pragma once

// Ways of looking at what a component draws and asks to draw, without a
// window: the repaints it requests, the glyphs it paints with their font and
// colour, and the preset browser's scroll thumb.

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace testing_helpers
{
    // Counts the repaints that a component asks for. It sits in the
    // component's cached-image slot, which the framework tells of every
    // repaint of that component, whether or not a window will paint it.
    // While installed, the component paints nothing of its own.
    class RepaintProbe
    {
    public:
        explicit RepaintProbe (juce::Component& componentToWatch) : component (componentToWatch)
        {
            component.setCachedComponentImage (new Counter (*this));
            reset();
        }

        ~RepaintProbe() { component.setCachedComponentImage (nullptr); }

        void reset() { whole = partial = 0; }

        int whole = 0; // repaints of the whole component
        int partial = 0; // repaints of a part of it

    private:
        struct Counter final : public juce::CachedComponentImage
        {
            explicit Counter (RepaintProbe& p) : probe (p) {}

            void paint (juce::Graphics&) override {}
            bool invalidateAll() override
            {
                ++probe.whole;
                return true;
            }
            bool invalidate (const juce::Rectangle<int>&) override
            {
                ++probe.partial;
                return true;
            }
            void releaseResources() override {}

            RepaintProbe& probe;
        };

        juce::Component& component;

        JUCE_DECLARE_NON_COPYABLE (RepaintProbe)
    };

    // Renders into an image like the framework's software renderer and keeps
    // a record of every glyph drawn: which glyph, in which font height and
    // colour, at which pen position.
    class GlyphRecorder final : public juce::LowLevelGraphicsSoftwareRenderer
    {
    public:
        struct Glyph
        {
            int number = 0;
            float fontHeight = 0.0f;
            bool bold = false;
            juce::Colour colour;
            float x = 0.0f;
            float y = 0.0f;
        };

        explicit GlyphRecorder (const juce::Image& target) : juce::LowLevelGraphicsSoftwareRenderer (target) {}

        void saveState() override
        {
            fills.push_back (fills.back());
            LowLevelGraphicsSoftwareRenderer::saveState();
        }

        void restoreState() override
        {
            if (fills.size() > 1)
                fills.pop_back();

            LowLevelGraphicsSoftwareRenderer::restoreState();
        }

        void setFill (const juce::FillType& fill) override
        {
            fills.back() = fill.colour;
            LowLevelGraphicsSoftwareRenderer::setFill (fill);
        }

        void drawGlyph (int glyphNumber, const juce::AffineTransform& transform) override
        {
            const auto& font = getFont();
            glyphs.push_back ({ glyphNumber, font.getHeight(), font.isBold(), fills.back(), transform.getTranslationX(),
                                transform.getTranslationY() });
            LowLevelGraphicsSoftwareRenderer::drawGlyph (glyphNumber, transform);
        }

        std::vector<Glyph> glyphs;

    private:
        std::vector<juce::Colour> fills { juce::Colours::black };
    };

    // The glyph numbers of a text in a font, leaving out blanks, which are
    // not drawn. Our texts have one glyph per character.
    inline std::vector<int> visibleGlyphsOf (const juce::Font& font, const juce::String& text)
    {
        juce::Array<int> glyphNumbers;
        juce::Array<float> offsets;
        font.getGlyphPositions (text, glyphNumbers, offsets);
        std::vector<int> numbers;

        for (int i = 0; i < glyphNumbers.size() && i < text.length(); ++i)
            if (! juce::CharacterFunctions::isWhitespace (text[i]))
                numbers.push_back (glyphNumbers[i]);

        return numbers;
    }

    // The glyph number of a blank in a font: a layout may hand blanks to the
    // renderer, which draws nothing for them.
    inline int blankGlyphOf (const juce::Font& font)
    {
        juce::Array<int> glyphNumbers;
        juce::Array<float> offsets;
        font.getGlyphPositions (" ", glyphNumbers, offsets);
        return glyphNumbers.isEmpty() ? -1 : glyphNumbers[0];
    }

    // The preset browser's scroll thumb as drawn on a card: the rows of the
    // list band where the column inside the thumb differs from one beside it.
    struct ScrollThumb
    {
        int top = -1; // from the top of the list band
        int height = 0;
        int runs = 0;
    };

    inline ScrollThumb scrollThumbIn (const juce::Image& image, const juce::Rectangle<int>& card)
    {
        ScrollThumb thumb;
        bool inside = false;

        for (int y = card.getY() + 32; y < card.getBottom(); ++y)
        {
            const bool differs = image.getPixelAt (card.getRight() - 3, y) != image.getPixelAt (card.getRight() - 8, y);

            if (differs)
            {
                if (thumb.top < 0)
                    thumb.top = y - (card.getY() + 32);

                ++thumb.height;
                thumb.runs += inside ? 0 : 1;
            }

            inside = differs;
        }

        return thumb;
    }
}
