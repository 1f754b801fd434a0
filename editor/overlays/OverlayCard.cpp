/*
 * Paints the shared frame of the in-window overlays and works out where their parts go. Every
 * function takes a card rectangle that the caller has just computed from its own size, so nothing
 * is kept between calls. A dialog goes from centred to dialogAreas to paintDialog, which paints
 * the dim, card and header first, then the texts, and the outline last so it lies over the card's
 * edge. A panel sets up its title and close button once, lays out its header when resized, paints
 * through paintPanel and passes presses to closeOnPressOutside.
 */
#include "OverlayCard.h"

#include "editor/JuceCompat.h"
#include "editor/Palette.h"

namespace
{
    constexpr int kMargin = 20;
    constexpr float kCornerRadius = 6.0f;
    const juce::Colour kCardColour { Palette::kSurface };
    const juce::Colour kHeaderColour { Palette::kCardHeader };
    const juce::Colour kDialogMessageColour { Palette::kMessageText };
    const juce::Colour kPanelTitleColour { Palette::kTextLight };

    // The panels' "CLOSE" button and the 10 px right of it.
    constexpr int kCloseButtonRoom = 80;

    // The band's lowest part is filled square, so only its upper corners are rounded.
    constexpr int kSquareHeaderBottom = 6;
}

namespace OverlayCard
{
    const Look dialogLook { juce::Colour (Palette::kDialogDim), 36, juce::Colour (Palette::kDialogOutline) };
    const Look panelLook { juce::Colour (Palette::kPanelDim), 40, juce::Colour (Palette::kOutline) };

    juce::Rectangle<int> centred (int width, int height, int maxWidth, int maxHeight)
    {
        // For an 800 x 600 overlay with limits 380 x 230, the card is 360 x 210 at (220, 195); a
        // 300 wide overlay gets a 280 wide card at x 10.
        const auto cardWidth = juce::jmin (width, maxWidth) - kMargin;
        const auto cardHeight = juce::jmin (height, maxHeight) - kMargin;
        return { (width - cardWidth) / 2, (height - cardHeight) / 2, cardWidth, cardHeight };
    }

    void paintBackground (juce::Graphics& g, juce::Rectangle<int> card, const Look& look)
    {
        g.fillAll (look.dim);

        g.setColour (kCardColour);
        g.fillRoundedRectangle (card.toFloat(), kCornerRadius);

        g.setColour (kHeaderColour);
        g.fillRoundedRectangle (card.withHeight (look.headerHeight).toFloat(), kCornerRadius);
        // The strip's height equals the corner radius, so it exactly covers the band's rounded
        // lower corners and the band meets the card body square.
        g.fillRect (card.getX(), card.getY() + look.headerHeight - kSquareHeaderBottom, card.getWidth(),
                    kSquareHeaderBottom);
    }

    void paintOutline (juce::Graphics& g, juce::Rectangle<int> card, const Look& look)
    {
        g.setColour (look.outline);
        // Offset by half a pixel and one pixel smaller, the 1 px line lies on pixel centres inside
        // the card; jmax keeps the size at zero rather than negative on a tiny card.
        g.drawRoundedRectangle (static_cast<float> (card.getX()) + 0.5f, static_cast<float> (card.getY()) + 0.5f,
                                static_cast<float> (juce::jmax (0, card.getWidth() - 1)),
                                static_cast<float> (juce::jmax (0, card.getHeight() - 1)), kCornerRadius, 1.0f);
    }

    void setUpPanelTitle (juce::Component& panel, juce::Label& title, const juce::String& text)
    {
        title.setText (text, juce::dontSendNotification);
        title.setColour (juce::Label::textColourId, kPanelTitleColour);
        title.setFont (compat::boldFont (15.0f));
        title.setJustificationType (juce::Justification::centred);
        panel.addAndMakeVisible (title);
    }

    void setUpPanelCloseButton (juce::Component& panel, juce::TextButton& closeButton,
                                const std::function<void()>& onClose)
    {
        closeButton.setButtonText ("CLOSE");
        panel.addAndMakeVisible (closeButton);
        // The lambda reads onClose by reference at click time, so a callback assigned after setup
        // still runs.
        closeButton.onClick = [&onClose]
        {
            if (onClose != nullptr)
                onClose();
        };
    }

    void layOutPanelHeader (juce::Rectangle<int> card, juce::Label& title, juce::TextButton& closeButton)
    {
        // The title is centred in the band left of the button, which would
        // otherwise cover its end in a narrow card.
        closeButton.setBounds (card.getRight() - kCloseButtonRoom, card.getY() + 8, 70, 24);
        title.setBounds (card.withHeight (panelLook.headerHeight).withTrimmedRight (kCloseButtonRoom));
    }

    void paintPanel (juce::Graphics& g, juce::Rectangle<int> card)
    {
        paintBackground (g, card, panelLook);
        paintOutline (g, card, panelLook);
    }

    void closeOnPressOutside (juce::Rectangle<int> card, juce::Point<int> position,
                              const std::function<void()>& onClose)
    {
        if (! card.contains (position) && onClose != nullptr)
            onClose();
    }

    DialogAreas dialogAreas (juce::Rectangle<int> card, int spaceBelow)
    {
        const auto x = card.getX();
        const auto y = card.getY();
        const auto w = card.getWidth();
        const auto h = card.getHeight();

        // The title sits 4 px into the header band; the message starts 8 px below the dialog
        // look's 36 px band. With a 360 x 210 card and spaceBelow 152, the message is 328 x 58.
        return { card,
                 { x + 8, y + 4, juce::jmax (0, w - 16), 28 },
                 { x + 16, y + 44, juce::jmax (0, w - 32), juce::jmax (0, h - spaceBelow) } };
    }

    void paintDialog (juce::Graphics& g, const DialogAreas& areas, const juce::String& title,
                      const juce::String& message, int maxMessageLines)
    {
        paintBackground (g, areas.card, dialogLook);

        g.setColour (juce::Colours::white);
        g.setFont (compat::boldFont (15.0f));
        g.drawText (title, areas.title, juce::Justification::centred, true);

        g.setColour (kDialogMessageColour);
        g.setFont (compat::plainFont (12.5f));
        g.drawFittedText (message, areas.message, juce::Justification::centred, maxMessageLines, 0.0f);

        paintOutline (g, areas.card, dialogLook);
    }
}
