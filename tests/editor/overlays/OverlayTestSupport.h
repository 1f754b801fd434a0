#pragma once

// A stand-in for the editor for the overlay tests: a window-sized parent
// with a plain look-and-feel that owns its overlays the way the editor does
// and shows them with the editor's steps. Plus the window sizes, finding an
// overlay's children, reading pixels, checking a card's frame and pressing
// around its edges.

#include "editor/EditorLayout.h"
#include "helpers/DesktopWindow.h"
#include "helpers/Mouse.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace overlay_tests
{
    using EditorLayout::WindowSize;

    // The editor's sizes, in the gear menu's order.
    inline constexpr WindowSize kSmall = EditorLayout::kWindowSizes[0];
    inline constexpr WindowSize kMedium = EditorLayout::kWindowSizes[1];
    inline constexpr WindowSize kLarge = EditorLayout::kWindowSizes[2];

    // Painted below every overlay, so that the dim can be checked against it.
    inline const juce::Colour kEditorBackground { 0xff4a7a5c };

    class EditorStandIn final : public juce::Component
    {
    public:
        explicit EditorStandIn (WindowSize size = kMedium)
        {
            setLookAndFeel (&lookAndFeel);
            setSize (size.width, size.height);
            setWantsKeyboardFocus (true);
        }

        ~EditorStandIn() override { setLookAndFeel (nullptr); }

        void paint (juce::Graphics& g) override { g.fillAll (kEditorBackground); }

        void mouseDown (const juce::MouseEvent&) override { ++pressesReceived; }

        // The editor's steps for showing a dialog: added hidden at the end of
        // the child list, given the editor's whole area, laid out once more,
        // made visible and brought to the front with keyboard focus.
        template <typename Overlay>
        Overlay& showDialog (std::unique_ptr<Overlay>& slot, std::unique_ptr<Overlay> dialog)
        {
            slot = std::move (dialog);
            addChildComponent (*slot);
            slot->setBounds (getLocalBounds());
            slot->resized();
            slot->setVisible (true);
            slot->toFront (true);
            return *slot;
        }

        // How the gear menu shows a panel that the editor keeps.
        void showPanel (juce::Component& panel)
        {
            if (panel.getParentComponent() != this)
                addChildComponent (panel);

            panel.setBounds (getLocalBounds());
            panel.setVisible (true);
            panel.toFront (true);
        }

        juce::LookAndFeel_V4 lookAndFeel;
        int pressesReceived = 0;
    };

    // Gives the window the keyboard focus and waits until the framework has
    // handled its focus-in event too: handled only later, that event would
    // hand the focus back to the editor stand-in, taking it from whatever the
    // test had focused meanwhile.
    inline bool focusWindow (testing_helpers::DesktopWindow& window, juce::Component& editor)
    {
        return window.waitForFocus() && editor.hasKeyboardFocus (true);
    }

    // The child of a given type whose text is given (a button's text, or any
    // for other kinds); fails the test when there is none.
    template <typename Child>
    Child& findChild (juce::Component& parent, const juce::String& buttonText = {})
    {
        for (auto* child : parent.getChildren())
        {
            if (auto* found = dynamic_cast<Child*> (child))
            {
                if constexpr (std::is_base_of_v<juce::Button, Child>)
                {
                    if (found->getButtonText() != buttonText)
                        continue;
                }

                return *found;
            }
        }

        ADD_FAILURE() << "no such child: " << buttonText;
        throw std::runtime_error ("missing child");
    }

    inline juce::uint32 pixel (const juce::Image& image, int x, int y)
    {
        return image.getPixelAt (x, y).getARGB();
    }

    // The editor's background seen through a dim of the given colour.
    inline juce::uint32 dimmedBackground (juce::Colour dim)
    {
        return kEditorBackground.overlaidWith (dim).getARGB();
    }

    // Two colours equal within one step per channel (blending rounds).
    inline ::testing::AssertionResult nearlyEqual (juce::uint32 actual, juce::uint32 expected, int steps = 1)
    {
        const juce::Colour a (actual), e (expected);
        const auto d = juce::jmax (std::abs (a.getRed() - e.getRed()), std::abs (a.getGreen() - e.getGreen()),
                                   std::abs (a.getBlue() - e.getBlue()), std::abs (a.getAlpha() - e.getAlpha()));

        if (d <= steps)
            return ::testing::AssertionSuccess();

        return ::testing::AssertionFailure()
               << juce::String::toHexString ((int) actual) << " is not " << juce::String::toHexString ((int) expected);
    }

    // How an overlay should paint its card: the dim over the editor, and the
    // card's fill, header band and outline.
    struct CardColours
    {
        juce::Colour dim;
        juce::uint32 card, header, outline;
    };

    // The card painted where it lies: the dim at the overlay's corner and just
    // outside each edge, the outline on the edge pixels, the card just inside
    // them, and the header band headerHeight px high with no line under it.
    // The left and right edges are probed along row probe.y, the top and
    // bottom ones down column probe.x.
    inline void expectCardFrame (const juce::Image& image, juce::Rectangle<int> c, juce::Point<int> probe,
                                 int headerHeight, const CardColours& colours)
    {
        SCOPED_TRACE ("card " + c.toString());
        const auto dim = dimmedBackground (colours.dim);
        const auto x = probe.x, y = probe.y;

        EXPECT_TRUE (nearlyEqual (pixel (image, 0, 0), dim)) << "the overlay's corner";
        EXPECT_TRUE (nearlyEqual (pixel (image, c.getX() - 1, y), dim)) << "left of the card";
        EXPECT_EQ (pixel (image, c.getX(), y), colours.outline) << "left edge";
        EXPECT_EQ (pixel (image, c.getX() + 1, y), colours.card) << "inside the left edge";
        EXPECT_EQ (pixel (image, c.getRight() - 2, y), colours.card) << "inside the right edge";
        EXPECT_EQ (pixel (image, c.getRight() - 1, y), colours.outline) << "right edge";
        EXPECT_TRUE (nearlyEqual (pixel (image, c.getRight(), y), dim)) << "right of the card";
        EXPECT_TRUE (nearlyEqual (pixel (image, x, c.getY() - 1), dim)) << "above the card";
        EXPECT_EQ (pixel (image, x, c.getY()), colours.outline) << "top edge";
        EXPECT_EQ (pixel (image, x, c.getY() + 1), colours.header) << "top of the header band";
        EXPECT_EQ (pixel (image, x, c.getY() + headerHeight - 1), colours.header) << "bottom of the header band";
        EXPECT_EQ (pixel (image, x, c.getY() + headerHeight), colours.card) << "below the header band";
        EXPECT_EQ (pixel (image, x, c.getBottom() - 2), colours.card) << "inside the bottom edge";
        EXPECT_EQ (pixel (image, x, c.getBottom() - 1), colours.outline) << "bottom edge";
        EXPECT_TRUE (nearlyEqual (pixel (image, x, c.getBottom()), dim)) << "below the card";
    }

    struct EdgePress
    {
        juce::Point<int> position;
        bool outside;
    };

    // A press on each edge of the card and one just beyond it: on the left
    // and right edges at row probe.y, on the top and bottom ones at column
    // probe.x. insideTop, when given, moves the press on the top edge.
    inline std::vector<EdgePress> pressesAtCardEdges (juce::Rectangle<int> card, juce::Point<int> probe,
                                                      std::optional<juce::Point<int>> insideTop = std::nullopt)
    {
        const auto x = probe.x, y = probe.y;

        return {
            { { card.getX() - 1, y }, true },       { { card.getX(), y }, false },
            { { card.getRight() - 1, y }, false },  { { card.getRight(), y }, true },
            { { x, card.getY() - 1 }, true },       { insideTop.value_or (juce::Point<int> { x, card.getY() }), false },
            { { x, card.getBottom() - 1 }, false }, { { x, card.getBottom() }, true },
        };
    }

    // Runs a check for each press with each mouse button, saying which one
    // when a check fails.
    template <typename Check>
    void forEachPressWithEachButton (const std::vector<EdgePress>& presses, Check&& check)
    {
        using testing_helpers::mouse::Button;

        for (const auto button : { Button::left, Button::right, Button::middle })
        {
            for (const auto& press : presses)
            {
                SCOPED_TRACE (press.position.toString() + " button " + juce::String (static_cast<int> (button)));
                check (press, button);
            }
        }
    }
}
