#pragma once

#include <juce_core/juce_core.h>

// The editor's colours as 32-bit ARGB values, each written once and named
// after what it paints. Near-black greys carry the bar, the cards, the
// menus and the browser; light greys the texts.
namespace Palette
{
    // Surfaces, darkest first.
    inline constexpr juce::uint32 kPlateInnerLine = 0xff050505; // the name plate's inner edge
    inline constexpr juce::uint32 kField = 0xff0a0a0a; // a text field
    inline constexpr juce::uint32 kPlate = 0xcc0a0a0a; // the name plate, over the bar
    inline constexpr juce::uint32 kDeep = 0xff0d0d0d; // the bar's lower edge, the help text, the browser
    inline constexpr juce::uint32 kCardHeader = 0xff111111; // a dialog's or panel's header band
    inline constexpr juce::uint32 kTooltip = 0xee111111;
    inline constexpr juce::uint32 kSurface = 0xff1a1a1a; // the bar's upper edge, cards, menus, the browser's header
    inline constexpr juce::uint32 kSelectedRow = 0xff1a1a2a;
    inline constexpr juce::uint32 kTopLevelRow = 0xff1c1c1c;
    inline constexpr juce::uint32 kRowSeparator = 0xff1e1e1e;
    inline constexpr juce::uint32 kRaised = 0xff222222; // a button, a row under the pointer
    inline constexpr juce::uint32 kHighlight = 0xff333333; // a button or menu item under the pointer
    inline constexpr juce::uint32 kTextSelection = 0xff333344;

    // Lines and outlines.
    inline constexpr juce::uint32 kDivider = 0xff303030;
    inline constexpr juce::uint32 kHeaderLine = 0xff404040;
    inline constexpr juce::uint32 kSeparator = 0xff444444; // the bar's last row, menu separators, a pressed button
    inline constexpr juce::uint32 kScrollThumb = 0xff505050;
    inline constexpr juce::uint32 kListThumb = 0x50808080;
    inline constexpr juce::uint32 kButtonOutline = 0xff555555;
    inline constexpr juce::uint32 kDialogOutline = 0xff606060; // a dialog's card, a text field
    inline constexpr juce::uint32 kOutline = 0xff707070; // a panel's card, the name plate, the browser
    inline constexpr juce::uint32 kArrow = 0xff808080;
    inline constexpr juce::uint32 kFocusOutline = 0xff909090; // a text field that has the keys

    // Texts, darkest first.
    inline constexpr juce::uint32 kDisabledText = 0xff7a7a7a;
    inline constexpr juce::uint32 kShortcutText = 0xff8a8a8a;
    inline constexpr juce::uint32 kQuietText = kFocusOutline; // the browser's indented rows, the same grey
    inline constexpr juce::uint32 kSecondaryText = 0xffa0a0a0;
    inline constexpr juce::uint32 kText = 0xffc0c0c0; // the about and help texts, the browser's presets
    inline constexpr juce::uint32 kMessageText = 0xffd0d0d0;
    inline constexpr juce::uint32 kTextLight = 0xffe0e0e0; // titles, headings, the preset's name, typed text
    inline constexpr juce::uint32 kMarker = 0xffffffff; // the modified preset's "*"

    // Dims laid over the whole window behind an overlay, and no colour at all.
    inline constexpr juce::uint32 kDialogDim = 0x8c000000;
    inline constexpr juce::uint32 kBrowserDim = 0x88000000;
    inline constexpr juce::uint32 kPanelDim = 0xcc000000;
    inline constexpr juce::uint32 kNone = 0x00000000;
}
