#pragma once

// The help panel's text as a player reads it off the panel: its lines sorted
// into spacers, headings, paragraph lines and empty lines by their fonts, and
// its sections, each a heading and its paragraphs, as the glyphs drawn with
// their font and colour. The help panel's tests hold it to a few fixed lines
// and to its spacing rule; the tooltip tests find each control's description
// in it.

#include "editor/overlays/HelpPanel.h"
#include "editor/presets/PaintProbes.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace editor_tests
{
    enum class HelpLineKind
    {
        spacer,
        heading,
        paragraph,
        emptyLine
    };

    inline HelpLineKind kindOf (const juce::TextLayout::Line& line)
    {
        const auto& font = line.runs.getFirst()->font;

        if (juce::approximatelyEqual (font.getHeight(), 7.0f))
            return HelpLineKind::spacer;

        if (font.isBold() && font.isUnderlined() && juce::approximatelyEqual (font.getHeight(), 13.0f))
            return HelpLineKind::heading;

        return line.stringRange.getLength() == 1 ? HelpLineKind::emptyLine : HelpLineKind::paragraph;
    }

    // A heading or a paragraph as drawn: the glyphs of all its lines, blanks
    // left out, in the font and colour of its first run.
    struct ReadText
    {
        std::vector<int> glyphs;
        juce::Font font;
        juce::Colour colour;

        // Whether it reads as the given text in its own font.
        bool readsAs (const juce::String& text) const
        {
            return glyphs == testing_helpers::visibleGlyphsOf (font, text);
        }
    };

    struct ReadSection
    {
        ReadText heading;
        std::vector<ReadText> paragraphs;
    };

    // The sections of the laid-out help: a paragraph runs over one or more
    // lines, up to the next empty line.
    inline std::vector<ReadSection> readHelp (const juce::TextLayout& layout)
    {
        std::vector<ReadSection> sections;
        ReadText* current = nullptr;

        for (int i = 0; i < layout.getNumLines(); ++i)
        {
            const auto& line = layout.getLine (i);
            const auto kind = kindOf (line);

            if (kind == HelpLineKind::heading)
            {
                sections.push_back ({});
                current = &sections.back().heading;
            }
            else if (kind == HelpLineKind::paragraph && ! sections.empty())
            {
                if (current == nullptr)
                {
                    sections.back().paragraphs.push_back ({});
                    current = &sections.back().paragraphs.back();
                }
            }
            else
            {
                current = nullptr;
                continue;
            }

            for (const auto* run : line.runs)
            {
                if (current->glyphs.empty())
                {
                    current->font = run->font;
                    current->colour = run->colour;
                }

                const auto blank = testing_helpers::blankGlyphOf (run->font);

                for (const auto& glyph : run->glyphs)
                    if (glyph.glyphCode != blank)
                        current->glyphs.push_back (glyph.glyphCode);
            }

            if (kind == HelpLineKind::heading)
                current = nullptr;
        }

        return sections;
    }

    // The help as the panel lays it out at its medium width.
    inline std::vector<ReadSection> readHelp()
    {
        HelpPanel::ContentView view;
        view.build (402);
        return readHelp (view.getLayout());
    }

    // The section under a heading; none when there is no such heading.
    inline const ReadSection* sectionHeaded (const std::vector<ReadSection>& sections, const juce::String& heading)
    {
        for (const auto& section : sections)
            if (section.heading.readsAs (heading))
                return &section;

        return nullptr;
    }
}
