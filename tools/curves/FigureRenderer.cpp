/*
 * Rasterises a Figure into an ARGB image. render sizes the image in pixels and scales the graphics
 * context, so every later call works in points. It then paints the card background, a header
 * holding the title, the subtitle and a right-aligned legend, and one equal-width column per
 * panel. Each panel cuts fixed strips off its column for its title, tick labels and axis titles,
 * then draws grid lines and curves in the remaining plot, with curves clipped to its rounded
 * outline. The order of drawing decides what overlaps what, and writePng saves a finished image
 * separately.
 */
#include "FigureRenderer.h"

#include "Palette.h"

#include <cmath>

namespace
{
    using namespace curves::palette;

    // Layout sizes are in points, not pixels, because render scales the context. kAxisTitleSize
    // and kTickLabelWidth also indent each panel title so it lines up with the plot's left edge.
    constexpr float kCardRadius = 14.0f;
    constexpr float kPlotRadius = 5.0f;
    constexpr float kMargin = 22.0f;
    constexpr float kHeaderHeight = 62.0f;
    constexpr float kPanelGap = 18.0f;
    constexpr float kPanelTitleHeight = 20.0f;
    constexpr float kTickLabelWidth = 34.0f;
    constexpr float kAxisTitleSize = 16.0f;
    constexpr float kTickLabelHeight = 16.0f;

    // Font heights, also in points.
    constexpr float kTitleFont = 20.0f;
    constexpr float kSubtitleFont = 12.5f;
    constexpr float kPanelTitleFont = 13.5f;
    constexpr float kLabelFont = 11.5f;
    constexpr float kAxisTitleFont = 12.0f;
    constexpr float kLegendFont = 12.0f;

    // Named rather than the framework's default sans-serif, which on Linux
    // prefers other families when present: the same pictures on every machine.
    const char* const kTypeface = "DejaVu Sans";

    // Both font helpers use the one named typeface, so widths measured with textWidth match the
    // text that drawText later paints.
    juce::Font plainFont (float height)
    {
        return juce::Font (kTypeface, height, juce::Font::plain);
    }
    juce::Font boldFont (float height)
    {
        return juce::Font (kTypeface, height, juce::Font::bold);
    }

    // Measures text by laying it out as glyphs and taking the width of their bounding box.
    // drawHeader needs these widths to right-align the legend before any of it is drawn.
    float textWidth (const juce::Font& font, const juce::String& text)
    {
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (font, text, 0.0f, 0.0f);
        return glyphs.getBoundingBox (0, -1, true).getWidth();
    }

    // Converts the path into the outline of a stroke with 5-point dashes and 4-point gaps. Callers
    // fill the result rather than stroke it.
    juce::Path dashed (const juce::Path& path, float thickness)
    {
        const float dashes[] = { 5.0f, 4.0f };
        juce::Path result;
        juce::PathStrokeType (thickness).createDashedStroke (result, path, dashes, 2);
        return result;
    }
}

namespace curves
{
    FigureRenderer::FigureRenderer (int w, int h, float pixelsPerPoint) : width (w), height (h), scale (pixelsPerPoint)
    {
    }

    juce::Image FigureRenderer::render (const Figure& figure) const
    {
        // The pixel size is the point size times scale, rounded, so an 800 by 500 point figure at
        // scale 2 becomes 1600 by 1000 pixels. The image starts cleared, so corners outside the
        // rounded card stay transparent.
        juce::Image image (juce::Image::ARGB, juce::roundToInt (static_cast<float> (width) * scale),
                           juce::roundToInt (static_cast<float> (height) * scale), true);
        juce::Graphics g (image);
        // With this transform in place, every coordinate below, including the layout constants, is
        // in points.
        g.addTransform (juce::AffineTransform::scale (scale));

        drawCard (g);

        // The content area keeps the full height and loses the side margins, so a figure 800
        // points wide leaves 756.
        auto area = juce::Rectangle<float> (0.0f, 0.0f, static_cast<float> (width), static_cast<float> (height))
                        .reduced (kMargin, 0.0f);
        // The header takes 62 points from the top. Its first 14 points stay empty above the title,
        // leaving a 48-point band for the text.
        drawHeader (g, figure, area.removeFromTop (kHeaderHeight).withTrimmedTop (14.0f));
        // Leaves a 16-point bottom margin, which is kMargin less 6.
        area.removeFromBottom (kMargin - 6.0f);

        const auto numPanels = static_cast<float> (figure.panels.size());
        // Columns share the width left after the gaps between them. For example, 756 points with
        // two panels gives (756 - 18) / 2 = 369 points per panel.
        const float panelWidth = (area.getWidth() - kPanelGap * (numPanels - 1.0f)) / numPanels;

        for (const auto& panel : figure.panels)
        {
            // Each panel takes its column from the left, and a gap is then removed before the next
            // one.
            drawPanel (g, panel, area.removeFromLeft (panelWidth));
            area.removeFromLeft (kPanelGap);
        }

        return image;
    }

    // Returns false if the file cannot be opened or the PNG encoder fails.
    bool FigureRenderer::writePng (const juce::Image& image, const juce::File& file)
    {
        // Deleting first matters because a FileOutputStream on an existing file writes at its end,
        // which would leave the old contents ahead of the new PNG.
        file.deleteFile();
        juce::FileOutputStream stream (file);

        if (! stream.openedOk())
            return false;

        juce::PNGImageFormat png;
        return png.writeImageToStream (image, stream);
    }

    void FigureRenderer::drawCard (juce::Graphics& g) const
    {
        // The card covers the whole figure in points.
        const auto card = juce::Rectangle<float> (0.0f, 0.0f, static_cast<float> (width), static_cast<float> (height));

        // The base fill is a vertical gradient from the mid paint at the top to the dark paint at
        // the bottom.
        g.setGradientFill (juce::ColourGradient::vertical (paintMid, card.getY(), paintDark, card.getBottom()));
        g.fillRoundedRectangle (card, kCardRadius);

        // A faint sheen from the upper left, as the light falls on the enclosure.
        juce::ColourGradient sheen (paintLight.withAlpha (0.55f), card.getX(), card.getY(), paintLight.withAlpha (0.0f),
                                    card.getX() + card.getWidth() * 0.55f, card.getBottom(), false);
        // The sheen is painted over the base gradient and fades to fully transparent at 55% of the
        // width along the bottom edge.
        g.setGradientFill (sheen);
        g.fillRoundedRectangle (card, kCardRadius);

        // There are two hairline borders. The dark outer one is inset half a point so its 1-point
        // stroke stays inside the card. The faint cream one sits just inside it, with its radius
        // reduced by one to stay concentric.
        g.setColour (bar);
        g.drawRoundedRectangle (card.reduced (0.5f), kCardRadius, 1.0f);
        g.setColour (cream.withAlpha (0.12f));
        g.drawRoundedRectangle (card.reduced (1.5f), kCardRadius - 1.0f, 1.0f);
    }

    // Draws the title in a 24-point row and the subtitle in a 16-point row starting 25 points
    // down. The legend goes on the title row, ending at the right edge.
    void FigureRenderer::drawHeader (juce::Graphics& g, const Figure& figure, juce::Rectangle<float> area) const
    {
        g.setColour (cream);
        g.setFont (boldFont (kTitleFont));
        g.drawText (figure.title, area.withHeight (24.0f), juce::Justification::centredLeft, false);

        g.setColour (cream.withAlpha (0.7f));
        g.setFont (plainFont (kSubtitleFont));
        g.drawText (figure.subtitle, area.withTrimmedTop (25.0f).withHeight (16.0f), juce::Justification::centredLeft,
                    false);

        // The legend sits at the right of the title, one entry after another.
        constexpr float swatch = 18.0f;
        constexpr float swatchGap = 6.0f;
        constexpr float entryGap = 14.0f;
        const auto font = plainFont (kLegendFont);
        const auto titleFont = boldFont (kLegendFont);

        // First measures the whole legend: the legend title plus, for each entry, its swatch,
        // swatch gap, label and trailing gap.
        float total = textWidth (titleFont, figure.legendTitle) + entryGap;

        for (const auto& entry : figure.legend)
            total += swatch + swatchGap + textWidth (font, entry.text) + entryGap;

        auto row = area.withHeight (24.0f);
        // The last trailing gap is left out so the final label ends flush with the right edge.
        // With a 30-point title and one 20-point label, total is 102 and x starts 88 points from
        // the edge; 30 + 14 + 18 + 6 + 20 then brings it back to the edge.
        float x = row.getRight() - (total - entryGap);
        const float y = row.getCentreY();

        g.setColour (cream.withAlpha (0.85f));
        g.setFont (titleFont);
        const float titleWidth = textWidth (titleFont, figure.legendTitle);
        // The extra 2 points give the box slack over the measured width, so the text fits the box
        // it was measured for.
        g.drawText (figure.legendTitle, juce::Rectangle<float> (x, row.getY(), titleWidth + 2.0f, row.getHeight()),
                    juce::Justification::centredLeft, false);
        x += titleWidth + entryGap;

        g.setFont (font);

        for (const auto& entry : figure.legend)
        {
            // Each swatch is an 18-point horizontal line on the row's vertical centre.
            juce::Path line;
            line.startNewSubPath (x, y);
            line.lineTo (x + swatch, y);
            g.setColour (entry.colour);

            // A dashed swatch is filled as a 1.5-point dash outline. A solid swatch is a 2.5-point
            // stroke with round caps.
            if (entry.dashed)
                g.fillPath (dashed (line, 1.5f));
            else
                g.strokePath (line,
                              juce::PathStrokeType (2.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

            x += swatch + swatchGap;
            const float w = textWidth (font, entry.text);
            g.setColour (cream);
            g.drawText (entry.text, juce::Rectangle<float> (x, row.getY(), w + 2.0f, row.getHeight()),
                        juce::Justification::centredLeft, false);
            x += w + entryGap;
        }
    }

    void FigureRenderer::drawPanel (juce::Graphics& g, const Panel& panel, juce::Rectangle<float> area) const
    {
        // The title strip is taken only when the title is non-empty; otherwise the plot grows into
        // that space.
        if (panel.title.isNotEmpty())
        {
            g.setColour (cream);
            g.setFont (boldFont (kPanelTitleFont));
            g.drawText (panel.title,
                        area.removeFromTop (kPanelTitleHeight).withTrimmedLeft (kAxisTitleSize + kTickLabelWidth),
                        juce::Justification::centredLeft, false);
        }

        // Left strips are cut before bottom strips. This makes the bottom strips start at the
        // plot's left edge, while the left strips run down to the column's bottom.
        auto yTitleArea = area.removeFromLeft (kAxisTitleSize);
        auto yLabelArea = area.removeFromLeft (kTickLabelWidth);
        auto xTitleArea = area.removeFromBottom (kAxisTitleSize);
        auto xLabelArea = area.removeFromBottom (kTickLabelHeight);
        // The left strips are then shortened by the height of the two bottom strips, so they end
        // level with the plot's bottom.
        yTitleArea = yTitleArea.withTrimmedBottom (kAxisTitleSize + kTickLabelHeight);
        yLabelArea = yLabelArea.withTrimmedBottom (kAxisTitleSize + kTickLabelHeight);
        const auto plot = area;

        g.setColour (bar.withAlpha (0.55f));
        g.fillRoundedRectangle (plot, kPlotRadius);

        // Maps data values to points by scaling proportionOf's result by the plot size. x is
        // measured from the left edge and y upward from the bottom, so 0 lands on the left or
        // bottom edge and 1 on the right or top.
        const auto xAt = [&] (double v)
        { return plot.getX() + plot.getWidth() * static_cast<float> (panel.x.proportionOf (v)); };
        const auto yAt = [&] (double v)
        { return plot.getBottom() - plot.getHeight() * static_cast<float> (panel.y.proportionOf (v)); };

        // Minor lines are drawn first and fainter; the labelled lines at 0.16 alpha go over them.
        g.setColour (cream.withAlpha (0.06f));

        // Positions are rounded because drawVerticalLine and drawHorizontalLine take whole-number
        // coordinates.
        for (const double v : panel.x.minorGridLines)
            g.drawVerticalLine (juce::roundToInt (xAt (v)), plot.getY(), plot.getBottom());
        for (const double v : panel.y.minorGridLines)
            g.drawHorizontalLine (juce::roundToInt (yAt (v)), plot.getX(), plot.getRight());

        g.setColour (cream.withAlpha (0.16f));

        for (const double v : panel.x.labelledGridLines)
            g.drawVerticalLine (juce::roundToInt (xAt (v)), plot.getY(), plot.getBottom());
        for (const double v : panel.y.labelledGridLines)
            g.drawHorizontalLine (juce::roundToInt (yAt (v)), plot.getX(), plot.getRight());

        g.setColour (cream.withAlpha (0.7f));
        g.setFont (plainFont (kLabelFont));

        // Each x label gets a 60-point box centred on its grid line, just below the plot.
        for (const double v : panel.x.labelledGridLines)
            g.drawText (
                panel.x.formatLabel (v),
                juce::Rectangle<float> (xAt (v) - 30.0f, xLabelArea.getY() + 2.0f, 60.0f, kTickLabelHeight - 2.0f),
                juce::Justification::centredTop, false);

        // Each y label is right-aligned 5 points short of the plot, in a 16-point box centred on
        // its grid line.
        for (const double v : panel.y.labelledGridLines)
            g.drawText (panel.y.formatLabel (v),
                        juce::Rectangle<float> (yLabelArea.getX(), yAt (v) - 8.0f, yLabelArea.getWidth() - 5.0f, 16.0f),
                        juce::Justification::centredRight, false);

        g.setColour (cream.withAlpha (0.85f));
        g.setFont (plainFont (kAxisTitleFont));
        g.drawText (panel.x.title, xTitleArea.withX (plot.getX()).withWidth (plot.getWidth()),
                    juce::Justification::centred, false);

        {
            // The y title is rotated a quarter turn anticlockwise about its strip's centre. Its
            // box swaps width and height, so after rotation it fills the tall strip. The saved
            // state restores the unrotated transform when the block ends.
            juce::Graphics::ScopedSaveState rotated (g);
            const auto centre = yTitleArea.getCentre();
            g.addTransform (juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi, centre.x, centre.y));
            g.drawText (panel.y.title,
                        juce::Rectangle<float> (yTitleArea.getHeight(), yTitleArea.getWidth()).withCentre (centre),
                        juce::Justification::centred, false);
        }

        {
            // Curves are clipped to the rounded plot, so parts outside the axis ranges do not
            // spill onto labels or margins. The clip ends with this block, so the border below is
            // drawn unclipped.
            juce::Graphics::ScopedSaveState clipped (g);
            juce::Path clip;
            clip.addRoundedRectangle (plot, kPlotRadius);
            g.reduceClipRegion (clip);

            for (const auto& curve : panel.curves)
                drawCurve (g, curve, panel.x, panel.y, plot);
        }

        // The border is drawn after the curves so it lies on top of them.
        g.setColour (cream.withAlpha (0.22f));
        g.drawRoundedRectangle (plot, kPlotRadius, 1.0f);
    }

    // Builds one path through the curve's points, mapped the same way as in drawPanel. The path is
    // then drawn either dashed, or as a solid line over a wider glow.
    void FigureRenderer::drawCurve (juce::Graphics& g, const Curve& curve, const Axis& x, const Axis& y,
                                    juce::Rectangle<float> plot)
    {
        if (curve.points.empty())
            return;

        juce::Path path;
        bool started = false;

        for (const auto& p : curve.points)
        {
            const juce::Point<float> at { plot.getX() + plot.getWidth() * static_cast<float> (x.proportionOf (p.x)),
                                          plot.getBottom()
                                              - plot.getHeight() * static_cast<float> (y.proportionOf (p.y)) };

            // Points that map to infinity or NaN, such as a gain of minus infinity dB, are
            // skipped. The line then joins the valid points on either side of the gap rather than
            // breaking.
            if (! std::isfinite (at.x) || ! std::isfinite (at.y))
                continue;

            // The first valid point starts the subpath, and each later one extends it.
            if (started)
                path.lineTo (at);
            else
                path.startNewSubPath (at);

            started = true;
        }

        // Dashed curves are drawn without the glow.
        if (curve.dashed)
        {
            g.setColour (curve.colour);
            g.fillPath (dashed (path, curve.thickness));
            return;
        }

        // A soft glow under the line keeps it readable where curves cross the grid.
        g.setColour (curve.colour.withAlpha (0.18f));
        // The glow is 3 points wider than the line, at 18% alpha, and the full-colour line is
        // stroked over it.
        g.strokePath (path, juce::PathStrokeType (curve.thickness + 3.0f, juce::PathStrokeType::curved,
                                                  juce::PathStrokeType::rounded));
        g.setColour (curve.colour);
        g.strokePath (
            path, juce::PathStrokeType (curve.thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
}
