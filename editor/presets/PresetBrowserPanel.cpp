/*
 * Draws and drives the preset browser card: every handler builds a Card from the current size to
 * find the header, the close square, both columns and the scroll thumb, then tests the pointer
 * against it. fill splits the editor's list into factory and user copies and picks a category.
 * rebuildLeftRows and rebuildRightItems turn selectedLeft and factoryExpanded into the rows that
 * paint draws and the hit tests index. Hover, the current mark, the scroll offset, a thumb grab
 * and the wheel remainder are state shared by the handlers and paint. A press on a preset reports
 * its index in the combined list, while a press off the card, on the close square, or Escape
 * reports onClose.
 */
#include "PresetBrowserPanel.h"

#include "editor/JuceCompat.h"
#include "editor/Palette.h"
#include "engine/ParameterIDs.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{
    // The card keeps 10 pixels clear of the panel's edges within an area of
    // at most 400 x 380 in the panel's middle: it is at most 380 x 360.
    constexpr int kCardAreaMaxWidth = 400;
    constexpr int kCardAreaMaxHeight = 380;
    // Subtracted from the clamped area, so a 600 x 500 panel gets a 380 x 360 card and a 300 x 200
    // panel a 280 x 180 card.
    constexpr int kCardMargin = 20;

    constexpr int kHeaderHeight = 32;
    constexpr int kCloseSize = 32;
    constexpr int kRowHeight = 26;
    // The divider is drawn at this x from the card's left, and left rows are hit-tested and
    // clipped to this width.
    constexpr int kLeftColumnWidth = 130;

    // The right column starts one pixel after the divider, which belongs to
    // neither column.
    constexpr int kRightColumnOffset = kLeftColumnWidth + 1;

    // Pixels per unit of wheel movement. A notched wheel's turn moves at
    // least one row: the framework's units per notch differ by platform
    // (about 0.2 on Linux, 0.47 on Windows, 0.04 on macOS), and a long list
    // must not take thousands of notches.
    constexpr float kWheelStep = 50.0f;
    // A notched turn moves at least one row's height, 26 pixels.
    constexpr float kSmallestNotchStep = static_cast<float> (kRowHeight);

    constexpr int kMinimumThumbHeight = 20;
    constexpr int kThumbWidth = 3;
    constexpr int kThumbRightInset = 4;
    // The light bar along the left edge of the selected or marked row.
    constexpr int kAccentWidth = 2;

    constexpr juce::uint32 kDimColour = Palette::kBrowserDim;
    constexpr juce::uint32 kCardColour = Palette::kDeep;
    constexpr juce::uint32 kHeaderColour = Palette::kSurface;
    constexpr juce::uint32 kHeaderLineColour = Palette::kHeaderLine;
    constexpr juce::uint32 kTitleColour = Palette::kText;
    constexpr juce::uint32 kCloseColour = Palette::kSecondaryText;
    constexpr juce::uint32 kDividerColour = Palette::kDivider;
    constexpr juce::uint32 kSelectedColour = Palette::kSelectedRow;
    constexpr juce::uint32 kAccentColour = Palette::kText;
    constexpr juce::uint32 kHoverColour = Palette::kRaised;
    constexpr juce::uint32 kTopLevelRowColour = Palette::kTopLevelRow;
    constexpr juce::uint32 kArrowColour = Palette::kArrow;
    constexpr juce::uint32 kSelectedTextColour = Palette::kTextLight;
    constexpr juce::uint32 kIndentedTextColour = Palette::kQuietText;
    constexpr juce::uint32 kTopLevelTextColour = Palette::kSecondaryText;
    constexpr juce::uint32 kLeftSeparatorColour = Palette::kRowSeparator;
    constexpr juce::uint32 kPresetTextColour = Palette::kText;
    constexpr juce::uint32 kRightSeparatorColour = Palette::kSurface;
    constexpr juce::uint32 kThumbColour = Palette::kListThumb;
    constexpr juce::uint32 kOutlineColour = Palette::kOutline;

    constexpr juce::juce_wchar kCloseSymbol = 0x00d7; // ×
    constexpr juce::juce_wchar kExpandedSymbol = 0x25bc; // ▼
    constexpr juce::juce_wchar kCollapsedSymbol = 0x25b6; // ▶

    // Where everything lies for a panel of the given size, in whole pixels.
    struct Card
    {
        // Centres the card in the panel; x and y use the w and h already computed, which the
        // member order (w, h before x, y) makes valid. For 600 x 500 this gives w 380, h 360, x
        // 110 and y 70, so the list starts at y 102 with a view 328 pixels high.
        Card (int width, int height)
            : w (std::min (width, kCardAreaMaxWidth) - kCardMargin),
              h (std::min (height, kCardAreaMaxHeight) - kCardMargin),
              x ((width - w) / 2),
              y ((height - h) / 2)
        {
        }

        int listTop() const { return y + kHeaderHeight; }
        int viewHeight() const { return h - kHeaderHeight; }
        int rightColumnX() const { return x + kRightColumnOffset; }

        // Half-open: the right and bottom edges are outside, matching the extent that fillRect
        // covers.
        bool contains (juce::Point<int> p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }

        bool inCloseSquare (juce::Point<int> p) const
        {
            return p.x >= x + w - kCloseSize && p.x < x + w && p.y >= y && p.y < y + kCloseSize;
        }

        // Shared by both columns: from the header line down to the card's bottom, so the header
        // itself is never a row.
        bool inListBand (int py) const { return py >= listTop() && py < y + h; }
        bool inLeftColumn (juce::Point<int> p) const
        {
            return p.x >= x && p.x < x + kLeftColumnWidth && inListBand (p.y);
        }
        bool inRightColumn (juce::Point<int> p) const
        {
            return p.x >= rightColumnX() && p.x < x + w && inListBand (p.y);
        }

        int w, h, x, y;
    };

    // Converts a size to int so it compares directly with int row numbers and with the -1 of no
    // row.
    int sizeOf (const std::vector<PresetBrowserPanel::LeftRow>& rows)
    {
        return static_cast<int> (rows.size());
    }

    int sizeOf (const std::vector<PresetBrowserPanel::RightItem>& items)
    {
        return static_cast<int> (items.size());
    }

    int maxScroll (const Card& card, int itemCount)
    {
        // Example: 20 items fill 520 pixels, so with a 328-pixel view the list scrolls at most
        // 192. A list that fits gives 0.
        return std::max (kRowHeight * itemCount - card.viewHeight(), 0);
    }

    // The scroll thumb, when the list is longer than its view: its height
    // shows the part of the list in view, its place how far it is scrolled.
    std::optional<juce::Rectangle<int>> thumbOf (const Card& card, int itemCount, int scrollOffset)
    {
        const int m = maxScroll (card, itemCount);

        // With no items there is nothing to scroll, only a panel too short
        // for its header; the thumb would divide by zero.
        if (m <= 0 || itemCount <= 0)
            return std::nullopt;

        const auto vh = static_cast<float> (card.viewHeight());
        // Example with 20 items in a 328-pixel view: 328 / 520 * 328 rounds to 207. Scrolled to
        // the bottom by 192, the offset is 328 - 207 = 121, so the thumb ends on the card's
        // bottom.
        const auto height =
            std::max (kMinimumThumbHeight, juce::roundToInt (vh / static_cast<float> (kRowHeight * itemCount) * vh));
        const auto offset = juce::roundToInt (static_cast<float> (card.viewHeight() - height)
                                              * (static_cast<float> (scrollOffset) / static_cast<float> (m)));

        // Three pixels wide, starting four pixels left of the card's edge, so one pixel stays free
        // on its right.
        return juce::Rectangle<int> (card.x + card.w - kThumbRightInset, card.listTop() + offset, kThumbWidth, height);
    }

    // Where a press grabs the thumb: the thumb and the pixel right of it, up
    // to the card's edge, within the list's band.
    bool onThumb (const Card& card, int itemCount, int scrollOffset, juce::Point<int> p)
    {
        const auto thumb = thumbOf (card, itemCount, scrollOffset);
        return thumb.has_value() && card.inListBand (p.y) && thumb->withRight (card.x + card.w).contains (p);
    }

    // The row of the left column under a point, or -1.
    int leftRowAt (const Card& card, juce::Point<int> p, int rowCount)
    {
        if (! card.inLeftColumn (p))
            return -1;

        // Left rows are not scrolled, and the band test above keeps the row non-negative.
        const int row = (p.y - card.listTop()) / kRowHeight;
        return row < rowCount ? row : -1;
    }

    // The item of the right column under a point, with the list scrolled by
    // the offset, or -1.
    int rightItemAt (const Card& card, juce::Point<int> p, int scrollOffset, int itemCount)
    {
        if (! card.inRightColumn (p))
            return -1;

        // Example: 10 pixels below the list's top with the list scrolled by 30 gives (10 + 30) /
        // 26, which is item 1.
        const int item = (p.y - card.listTop() + scrollOffset) / kRowHeight;
        return item < itemCount ? item : -1;
    }

    // The rows under FACTORY list the factory presets of one diode mode
    // each, in the order of the modes.
    static_assert (PresetBrowserPanel::modernRowId == PresetBrowserPanel::vintageRowId + DiodeMode::modern
                   && PresetBrowserPanel::openRowId == PresetBrowserPanel::vintageRowId + DiodeMode::open
                   && DiodeMode::kNames.size() == 3);

    // The category that a row lists, or null for FACTORY, USER and any other.
    const char* diodeModeOfRow (int rowId)
    {
        // FACTORY (1) gives -1 and USER (5) gives 3, both outside the names, so both get null.
        const int mode = rowId - PresetBrowserPanel::vintageRowId;

        if (mode < 0 || mode >= static_cast<int> (DiodeMode::kNames.size()))
            return nullptr;

        return DiodeMode::kNames[static_cast<size_t> (mode)];
    }

    // The row that lists a factory category; FACTORY for any other category.
    int rowOfCategory (const juce::String& category)
    {
        for (size_t mode = 0; mode < DiodeMode::kNames.size(); ++mode)
            if (category == DiodeMode::kNames[mode])
                return PresetBrowserPanel::vintageRowId + static_cast<int> (mode);

        // A factory preset with an unknown category is then found under FACTORY, which lists all
        // of them.
        return PresetBrowserPanel::factoryRowId;
    }
}

PresetBrowserPanel::PresetBrowserPanel() = default;

PresetBrowserPanel::~PresetBrowserPanel() = default;

void PresetBrowserPanel::fill (const std::vector<PresetManager::Preset>& presets, int numFactoryPresets,
                               int currentPreset)
{
    // Clamped so that a count beyond the list, or a negative one, still splits within it; the mark
    // below compares with the count as given.
    const auto factoryEnd = presets.begin() + std::clamp (numFactoryPresets, 0, static_cast<int> (presets.size()));
    factoryPresets.assign (presets.begin(), factoryEnd);
    userPresets.assign (factoryEnd, presets.end());
    // Example with 12 factory presets: preset 15 is user preset 3.
    currentIsFactory = currentPreset < numFactoryPresets;
    currentIndex = currentIsFactory ? currentPreset : currentPreset - numFactoryPresets;

    // Opened on the current preset's category; the fold stays as the player left it.
    if (! currentIsFactory)
        selectedLeft = userRowId;
    else if (currentPreset >= 0 && static_cast<size_t> (currentPreset) < factoryPresets.size())
        selectedLeft = rowOfCategory (factoryPresets[static_cast<size_t> (currentPreset)].category);

    // Left rows are rebuilt first; rebuildRightItems then lists the category chosen above,
    // scrolled to the top. With a negative current preset, selectedLeft stays as it was.
    rebuildLeftRows();
    rebuildRightItems();
    repaint();
}

void PresetBrowserPanel::markCurrent (int presetIndex)
{
    // Uses the size of the copies, which hold the count given to fill after clamping.
    const int numFactory = static_cast<int> (factoryPresets.size());
    const bool isFactory = presetIndex < numFactory;
    const int index = isFactory ? presetIndex : presetIndex - numFactory;

    // When the mark has not moved, there is no repaint.
    if (isFactory == currentIsFactory && index == currentIndex)
        return;

    currentIsFactory = isFactory;
    currentIndex = index;
    repaint();
}

int PresetBrowserPanel::presetIndexOf (const RightItem& item) const
{
    // The inverse of the split in fill: with 12 factory copies, user item 3 is preset 15.
    return item.isFactory ? item.index : static_cast<int> (factoryPresets.size()) + item.index;
}

void PresetBrowserPanel::mouseMove (const juce::MouseEvent& event)
{
    const Card card (getWidth(), getHeight());
    const auto p = event.getPosition();
    const int newHoverLeft = leftRowAt (card, p, sizeOf (leftRows));
    const int newHoverRight = rightItemAt (card, p, scrollOffset, sizeOf (rightItems));

    // Repaints only when either hover changes, not on every move within one row.
    if (newHoverLeft != hoverLeft || newHoverRight != hoverRight)
    {
        hoverLeft = newHoverLeft;
        hoverRight = newHoverRight;
        repaint();
    }
}

// Clears both hovers so no row stays lit once the pointer leaves the panel.
void PresetBrowserPanel::mouseExit (const juce::MouseEvent&)
{
    hoverLeft = -1;
    hoverRight = -1;
    repaint();
}

void PresetBrowserPanel::mouseDown (const juce::MouseEvent& event)
{
    // A drag belongs only to the press that grabbed the thumb, so any earlier grab ends here.
    thumbGrab.reset();
    const Card card (getWidth(), getHeight());
    const auto p = event.getPosition();

    // The dimmed area around the card acts like the close square.
    if (! card.contains (p) || card.inCloseSquare (p))
    {
        if (onClose)
            onClose();

        return;
    }

    // Category rows are tested first; they cover only the left column's band.
    if (const int row = leftRowAt (card, p, sizeOf (leftRows)); row >= 0)
    {
        const auto rowId = leftRows[static_cast<size_t> (row)].id;

        if (rowId == factoryRowId)
        {
            // Collapsing hides the voice rows; expanding shows them again and keeps the selection.
            const bool collapsing = factoryExpanded;
            factoryExpanded = ! factoryExpanded;

            // A hidden voice row cannot stay selected; USER is not affected
            // by the FACTORY row folding.
            if (collapsing && selectedLeft != userRowId)
                selectedLeft = factoryRowId;

            // The left rows change only with the fold; picking a category leaves them as they are.
            rebuildLeftRows();
        }
        else
        {
            selectedLeft = rowId;
        }

        // Either way the preset column is listed again from the top. Both hovers are cleared
        // because the rows under the pointer may have moved; the next move sets them again.
        rebuildRightItems();
        hoverLeft = -1;
        hoverRight = -1;
        repaint();
        return;
    }

    // Tested before the preset rows, which lie under the thumb, so a press on the thumb scrolls
    // rather than picks.
    if (onThumb (card, sizeOf (rightItems), scrollOffset, p))
    {
        thumbGrab = ThumbGrab { p.y, scrollOffset };
        return;
    }

    if (const int item = rightItemAt (card, p, scrollOffset, sizeOf (rightItems)); item >= 0)
    {
        // A copy: the callback may rebuild the list.
        const auto chosen = rightItems[static_cast<size_t> (item)];
        // Marked at once, before the callback runs, so the row pressed shows as current straight
        // away.
        currentIsFactory = chosen.isFactory;
        currentIndex = chosen.index;
        repaint();

        if (onPresetChosen)
            onPresetChosen (presetIndexOf (chosen));
    }

    // Anywhere else on the card (the header, the divider, below the last
    // row) a press does nothing.
}

void PresetBrowserPanel::mouseDrag (const juce::MouseEvent& event)
{
    if (! thumbGrab.has_value())
        return;

    // The list follows the thumb: the thumb's whole travel is the whole scroll.
    const Card card (getWidth(), getHeight());
    const int itemCount = sizeOf (rightItems);
    const int m = maxScroll (card, itemCount);
    // The thumb's height does not depend on the offset, so the travel below is the same as it was
    // at the press.
    const auto thumb = thumbOf (card, itemCount, scrollOffset);

    if (! thumb.has_value())
        return;

    // Zero or less when the minimum thumb height fills the whole view.
    const int travel = card.viewHeight() - thumb->getHeight();

    if (travel <= 0)
        return;

    const auto moved = static_cast<float> (event.getPosition().y - thumbGrab->pressY);
    // Example: 192 pixels of scroll over 121 pixels of travel. Dragging 60 pixels down moves the
    // list 60 * 192 / 121, rounded to 95, from where it was at the press.
    const int wanted =
        thumbGrab->offsetAtPress + juce::roundToInt (moved * static_cast<float> (m) / static_cast<float> (travel));

    // scrollTo limits the result to 0 through m, and the panel repaints only if the list moved.
    if (scrollTo (wanted, m))
        repaint();
}

// Ends the grab, so a later drag without a new grab does nothing.
void PresetBrowserPanel::mouseUp (const juce::MouseEvent&)
{
    thumbGrab.reset();
}

void PresetBrowserPanel::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    const Card card (getWidth(), getHeight());

    // The wheel scrolls only the preset column; anywhere else the event is ignored.
    if (! card.inRightColumn (event.getPosition()))
        return;

    // Turning the wheel up (a positive delta) brings the list back toward
    // its first row.
    auto pixels = wheel.deltaY * kWheelStep;

    // Example: a notch giving 0.2 becomes 10 pixels, raised to 26, and the sign keeps the
    // direction. Smooth trackpad movement keeps its exact size.
    if (! wheel.isSmooth && pixels != 0.0f)
        pixels = std::copysign (std::max (kSmallestNotchStep, std::abs (pixels)), pixels);

    // A trackpad's small movements add up instead of each rounding to
    // nothing; what is left over belongs to the place the last turn left.
    if (scrollOffset != offsetAfterWheel)
        wheelRemainder = 0.0f;

    // Example: two smooth movements of 0.5 pixel each. The first rounds to 0 and keeps 0.5; the
    // second adds up to 1.0 and moves one pixel.
    const auto wanted = wheelRemainder + pixels;
    const int step = juce::roundToInt (wanted); // nearest whole pixel, halves to even
    const int m = maxScroll (card, sizeOf (rightItems));
    // Subtracted, so a positive delta lowers the offset toward the first row.
    const int newOffset = scrollOffset - step;
    // A turn that runs past either end drops its remainder, so a reverse turn starts from the end
    // without a leftover fraction.
    wheelRemainder = (newOffset < 0 || newOffset > m) ? 0.0f : wanted - static_cast<float> (step);

    scrollTo (newOffset, m);
    // Remembered so the next turn can tell whether a drag or a rebuild moved the list in between.
    offsetAfterWheel = scrollOffset;

    // Also at either end, when nothing moved.
    repaint();
}

bool PresetBrowserPanel::scrollTo (int newOffset, int maximum)
{
    // Negatives go to 0 first, then the maximum applies; since maxScroll is never below 0, the
    // result lies in 0 through maximum.
    const int limited = newOffset < 0 ? 0 : std::min (newOffset, maximum);
    // exchange stores the limited offset and yields the old one for the comparison.
    return std::exchange (scrollOffset, limited) != limited;
}

void PresetBrowserPanel::paint (juce::Graphics& g)
{
    const Card card (getWidth(), getHeight());
    const int cx = card.x;
    const int cy = card.y;
    const int cw = card.w;
    const int ch = card.h;
    const int listTop = card.listTop();

    // Painting order: dim the whole panel, then draw the card, the header and its lines, then each
    // column in its own clip, and the outline last so no row can cover it.
    g.fillAll (juce::Colour (kDimColour));

    g.setColour (juce::Colour (kCardColour));
    g.fillRect (cx, cy, cw, ch);

    g.setColour (juce::Colour (kHeaderColour));
    g.fillRect (cx, cy, cw, kHeaderHeight);

    g.setColour (juce::Colour (kHeaderLineColour));
    // The header line lies at the top of the list's band, where both columns begin.
    g.drawLine (static_cast<float> (cx), static_cast<float> (listTop), static_cast<float> (cx + cw),
                static_cast<float> (listTop), 1.0f);

    g.setColour (juce::Colour (kTitleColour));
    g.setFont (compat::boldFont (13.0f));
    g.drawFittedText ("PRESETS", cx, cy, cw, kHeaderHeight, juce::Justification::centred, 1);

    g.setColour (juce::Colour (kCloseColour));
    g.setFont (compat::plainFont (14.0f));
    g.drawFittedText (juce::String::charToString (kCloseSymbol), cx + cw - kCloseSize, cy, kCloseSize, kCloseSize,
                      juce::Justification::centred, 1);

    // Drawn at the left column's width, so this pixel column is the divider and the right column
    // starts one pixel after it.
    const auto dividerX = static_cast<float> (cx + kLeftColumnWidth);
    g.setColour (juce::Colour (kDividerColour));
    g.drawLine (dividerX, static_cast<float> (listTop), dividerX, static_cast<float> (cy + ch), 1.0f);

    {
        juce::Graphics::ScopedSaveState leftColumnState (g);
        // Clipped to the list band so the category rows do not draw into the header, or past the
        // card on a short panel.
        g.reduceClipRegion (cx, listTop, kLeftColumnWidth, ch - kHeaderHeight);

        for (int i = 0; i < sizeOf (leftRows); ++i)
        {
            const auto& row = leftRows[static_cast<size_t> (i)];
            const int y = listTop + kRowHeight * i;
            const bool selected = row.id == selectedLeft;
            const bool isFactoryRow = row.id == factoryRowId;

            // The background goes by priority: the selected row first, else the hovered row, else
            // the plainer tint of a top-level row. An indented row that is neither shows the card
            // colour.
            if (selected)
            {
                g.setColour (juce::Colour (kSelectedColour));
                g.fillRect (cx, y, kLeftColumnWidth, kRowHeight);
                g.setColour (juce::Colour (kAccentColour));
                g.fillRect (cx, y, kAccentWidth, kRowHeight);
            }
            else if (i == hoverLeft)
            {
                g.setColour (juce::Colour (kHoverColour));
                g.fillRect (cx, y, kLeftColumnWidth, kRowHeight);
            }
            else if (! row.indented)
            {
                g.setColour (juce::Colour (kTopLevelRowColour));
                g.fillRect (cx, y, kLeftColumnWidth, kRowHeight);
            }

            if (isFactoryRow)
            {
                g.setColour (juce::Colour (kArrowColour));
                g.setFont (compat::plainFont (9.0f));
                g.drawFittedText (juce::String::charToString (factoryExpanded ? kExpandedSymbol : kCollapsedSymbol),
                                  cx + 6, y, 14, kRowHeight, juce::Justification::centredLeft, 1);
            }

            // FACTORY's label starts after its arrow, which is drawn from 6 to 20 pixels, and
            // voice rows are indented further than USER. The width 126 - inset ends the text 4
            // pixels before the divider.
            const int inset = isFactoryRow ? 22 : (row.indented ? 26 : 10);
            g.setColour (juce::Colour (selected ? kSelectedTextColour
                                                : (row.indented ? kIndentedTextColour : kTopLevelTextColour)));
            g.setFont (compat::plainFont (row.indented ? 11.0f : 11.5f));
            g.drawFittedText (row.label, cx + inset, y, 126 - inset, kRowHeight, juce::Justification::centredLeft, 1);

            const auto separatorY = static_cast<float> (y + kRowHeight);
            g.setColour (juce::Colour (kLeftSeparatorColour));
            g.drawLine (static_cast<float> (cx), separatorY, static_cast<float> (cx + kLeftColumnWidth), separatorY,
                        0.5f);
        }
    }

    {
        juce::Graphics::ScopedSaveState rightColumnState (g);
        const int rx = card.rightColumnX();
        const int rw = cw - kRightColumnOffset;
        // Clipped separately so scrolled rows and the thumb do not spill into the header or the
        // left column.
        g.reduceClipRegion (rx, listTop, rw, ch - kHeaderHeight);

        for (int i = 0; i < sizeOf (rightItems); ++i)
        {
            // Shifted up by the scroll offset, so rows of a long list fall above or below the
            // view.
            const int y = listTop + kRowHeight * i - scrollOffset;

            // Rows scrolled out of the view are not drawn.
            if (y + kRowHeight <= listTop || y >= cy + ch)
                continue;

            const auto& item = rightItems[static_cast<size_t> (i)];
            // Matched on both the flag and the index, since a factory item and a user item can
            // share an index.
            const bool marked = item.isFactory == currentIsFactory && item.index == currentIndex;

            if (marked)
            {
                g.setColour (juce::Colour (kSelectedColour));
                g.fillRect (rx, y, rw, kRowHeight);
                g.setColour (juce::Colour (kAccentColour));
                g.fillRect (rx, y, kAccentWidth, kRowHeight);
            }
            else if (i == hoverRight)
            {
                g.setColour (juce::Colour (kHoverColour));
                g.fillRect (rx, y, rw, kRowHeight);
            }

            g.setColour (juce::Colour (marked ? kSelectedTextColour : kPresetTextColour));
            g.setFont (compat::plainFont (12.0f));
            // The text begins 10 pixels into the right column and ends 4 pixels before the card's
            // edge, where the thumb lies.
            g.drawFittedText (item.label, cx + 141, y, cw - 145, kRowHeight, juce::Justification::centredLeft, 1);

            const auto separatorY = static_cast<float> (y + kRowHeight);
            g.setColour (juce::Colour (kRightSeparatorColour));
            g.drawLine (static_cast<float> (rx), separatorY, static_cast<float> (cx + cw), separatorY, 0.5f);
        }

        // Drawn after the rows so it sits on top of them.
        if (const auto thumb = thumbOf (card, sizeOf (rightItems), scrollOffset))
        {
            g.setColour (juce::Colour (kThumbColour));
            g.fillRect (*thumb);
        }
    }

    g.setColour (juce::Colour (kOutlineColour));
    // Offset by half a pixel so the 1-pixel line falls on whole pixels along the card's edge; the
    // max keeps the size non-negative on a tiny panel.
    g.drawRect (juce::Rectangle<float> (static_cast<float> (cx) + 0.5f, static_cast<float> (cy) + 0.5f,
                                        static_cast<float> (std::max (0, cw - 1)),
                                        static_cast<float> (std::max (0, ch - 1))),
                1.0f);
}

bool PresetBrowserPanel::keyPressed (const juce::KeyPress& key)
{
    // Only a bare Escape closes, and the key is consumed. Other keys, and Escape with a modifier,
    // return false so the key is passed on.
    if (key.getKeyCode() == juce::KeyPress::escapeKey && ! key.getModifiers().isAnyModifierKeyDown())
    {
        if (onClose)
            onClose();

        return true;
    }

    return false;
}

void PresetBrowserPanel::rebuildLeftRows()
{
    leftRows.clear();
    // FACTORY comes first and USER last, with the voice rows between them only while expanded.
    // Folding therefore moves USER from row 4 to row 1.
    leftRows.push_back ({ factoryRowId, "FACTORY", false });

    if (factoryExpanded)
        for (int rowId = vintageRowId; rowId <= openRowId; ++rowId)
            leftRows.push_back ({ rowId, diodeModeOfRow (rowId), true });

    leftRows.push_back ({ userRowId, "USER", false });
}

void PresetBrowserPanel::rebuildRightItems()
{
    rightItems.clear();
    // Every rebuild returns to the top and drops any grab and leftover wheel movement, since
    // offsets within the old list mean nothing for the new one.
    scrollOffset = 0;
    thumbGrab.reset();
    wheelRemainder = 0.0f;

    if (selectedLeft == userRowId)
    {
        for (size_t i = 0; i < userPresets.size(); ++i)
            rightItems.push_back ({ false, static_cast<int> (i), userPresets[i].name });

        return;
    }

    // For a voice row, only the factory presets of its category are listed. Each keeps its index
    // in factoryPresets, so the mark and presetIndexOf use the same numbering.
    if (const auto* category = diodeModeOfRow (selectedLeft))
    {
        for (size_t i = 0; i < factoryPresets.size(); ++i)
            if (factoryPresets[i].category == category)
                rightItems.push_back ({ true, static_cast<int> (i), factoryPresets[i].name });

        return;
    }

    // For FACTORY, or any id that is neither USER nor a voice row, every factory preset is listed,
    // labelled with its category before its name.
    for (size_t i = 0; i < factoryPresets.size(); ++i)
        rightItems.push_back (
            { true, static_cast<int> (i), factoryPresets[i].category + " " + factoryPresets[i].name });
}
