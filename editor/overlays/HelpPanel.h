#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The editor's in-window help: a card over the dimmed editor with a title, a
// "CLOSE" button and the reference text on the controls, the presets and the
// window sizes, which scrolls when it is taller than its room. "CLOSE" and a
// press outside the card ask the owner to close it through onClose; the
// panel hides nothing itself and handles no keys.
class HelpPanel final : public juce::Component
{
public:
    // The help text, laid out for one width; the viewport scrolls it.
    class ContentView final : public juce::Component
    {
    public:
        void paint (juce::Graphics& g) override;

        // Lays the text out for the width and takes that width and the text's
        // height (plus room below it) as its size, keeping its position, so
        // that the viewport keeps its scroll position.
        void build (int width);

        const juce::TextLayout& getLayout() const noexcept { return layout; }

    private:
        juce::TextLayout layout;
    };

    HelpPanel();

    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    std::function<void()> onClose;

private:
    juce::Label titleLabel;
    juce::Viewport viewport;
    // Declared after the viewport that shows it, so it goes first.
    ContentView contentView;
    juce::TextButton closeButton;
};
