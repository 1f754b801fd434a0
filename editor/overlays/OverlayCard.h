#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// What the in-window overlays (the message dialog, the name prompt, the help
// and about panels) have in common: a dimmed layer over the whole editor and,
// centred on it, a dark card with a darker header band and a thin outline.
// Nothing is stored: each overlay works its card out from its current size
// whenever it paints, lays out or takes a press.
namespace OverlayCard
{
    // The card on an overlay width x height: the overlay's size up to the
    // limits, 20 px smaller, centred (divisions truncating).
    juce::Rectangle<int> centred (int width, int height, int maxWidth, int maxHeight);

    // How one kind of overlay dims the editor and frames its card.
    struct Look
    {
        juce::Colour dim;
        int headerHeight;
        juce::Colour outline;
    };

    // The two dialogs, and the help and about panels.
    extern const Look dialogLook;
    extern const Look panelLook;

    // The dim over the whole overlay, the card and its header band (only the
    // band's upper corners rounded, no line below it).
    void paintBackground (juce::Graphics& g, juce::Rectangle<int> card, const Look& look);

    // The outline just inside the card's edge.
    void paintOutline (juce::Graphics& g, juce::Rectangle<int> card, const Look& look);

    // What the help and about panels share. Each panel keeps its own title
    // label and "CLOSE" button as members, in the order it declares them;
    // these only set them up, lay them out, paint and take presses.

    // The title, centred in bold: made a visible child of the panel.
    void setUpPanelTitle (juce::Component& panel, juce::Label& title, const juce::String& text);

    // "CLOSE", made a visible child of the panel: a click calls onClose when
    // it is set. onClose must outlive the button (declare it first).
    void setUpPanelCloseButton (juce::Component& panel, juce::TextButton& closeButton,
                                const std::function<void()>& onClose);

    // "CLOSE" sits in the header band, 10 px inside the card's right edge;
    // the title fills the band left of it.
    void layOutPanelHeader (juce::Rectangle<int> card, juce::Label& title, juce::TextButton& closeButton);

    // The panel look's dim, card, header band and outline.
    void paintPanel (juce::Graphics& g, juce::Rectangle<int> card);

    // A press on the panel itself outside the card asks to close it, with any
    // button or modifier; one inside does nothing.
    void closeOnPressOutside (juce::Rectangle<int> card, juce::Point<int> position,
                              const std::function<void()>& onClose);

    // Where a dialog draws its texts: the title on one line in the header
    // band, the message below it down to spaceBelow px above the card's
    // bottom (room that the dialog keeps for its buttons and fields).
    struct DialogAreas
    {
        juce::Rectangle<int> card, title, message;
    };

    DialogAreas dialogAreas (juce::Rectangle<int> card, int spaceBelow);

    // A dialog's whole picture under its children: the dialog look's dim,
    // card and header, the title (bold, one line, cut with an ellipsis), the
    // message (fitted into at most maxMessageLines lines) and the outline.
    void paintDialog (juce::Graphics& g, const DialogAreas& areas, const juce::String& title,
                      const juce::String& message, int maxMessageLines);
}
