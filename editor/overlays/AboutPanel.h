#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The editor's in-window about box: a card over the dimmed editor with a
// title, a "CLOSE" button and a short centred text (product, version,
// description, credits, licence and support). "CLOSE" and a press outside the
// card ask the owner to close it through onClose; the panel hides nothing
// itself and handles no keys.
class AboutPanel final : public juce::Component
{
public:
    AboutPanel();

    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    std::function<void()> onClose;

private:
    juce::Label titleLabel;
    juce::TextEditor aboutText;
    juce::TextButton closeButton;
};
