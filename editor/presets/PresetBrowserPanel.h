#pragma once

#include "engine/PresetManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>
#include <vector>

// The preset browser: an overlay that dims the whole editor and shows a card
// with the preset categories on the left and the presets of the selected
// category on the right. It works on copies of the preset list that the
// editor gives it (factory presets first, then user presets) and reports what
// the player does through onClose and onPresetChosen, which names a preset by
// its index in that list; it never touches the preset manager. Every position
// is worked out from the current size at each event, so the editor only has
// to keep the panel at its own size.
class PresetBrowserPanel : public juce::Component
{
public:
    // One row of the category column.
    struct LeftRow
    {
        int id = 0;
        juce::String label;
        bool indented = false;
    };

    // One row of the preset column: a preset by its place in factoryPresets
    // (isFactory) or userPresets.
    struct RightItem
    {
        bool isFactory = false;
        int index = 0;
        juce::String label;
    };

    // The fixed ids of the category rows, kept in selectedLeft. Any other
    // value lists like the FACTORY row.
    static constexpr int factoryRowId = 1;
    static constexpr int vintageRowId = 2;
    static constexpr int modernRowId = 3;
    static constexpr int openRowId = 4;
    static constexpr int userRowId = 5;

    PresetBrowserPanel();
    ~PresetBrowserPanel() override;

    void mouseMove (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;

    // Takes copies of the preset list, of which the first numFactoryPresets
    // are the factory presets, marks the current one and selects its
    // category, and rebuilds both columns (scrolled to the top). Repaints.
    void fill (const std::vector<PresetManager::Preset>& presets, int numFactoryPresets, int currentPreset);

    // Marks the preset at that index of the list as the current one;
    // repaints only when the mark moves.
    void markCurrent (int presetIndex);

    // Rebuild the category rows from factoryExpanded.
    void rebuildLeftRows();

    // Rebuild the preset rows from selectedLeft and the copies, and scroll
    // back to the first row. Neither rebuild repaints.
    void rebuildRightItems();

    std::function<void()> onClose;
    // The preset pressed, by its index in the list: factoryPresets, then userPresets.
    std::function<void (int presetIndex)> onPresetChosen;

    std::vector<PresetManager::Preset> factoryPresets;
    std::vector<PresetManager::Preset> userPresets;
    std::vector<LeftRow> leftRows;
    std::vector<RightItem> rightItems;
    int selectedLeft = vintageRowId;
    bool factoryExpanded = true;
    int hoverLeft = -1;
    int hoverRight = -1;
    bool currentIsFactory = true;
    int currentIndex = 0;
    int scrollOffset = 0;

private:
    int presetIndexOf (const RightItem& item) const;

    // Scrolls to the offset, kept within 0 to maximum; returns whether the
    // list moved. Repaints nothing.
    bool scrollTo (int newOffset, int maximum);

    // A press on the scroll thumb grabs it: the drag moves the list, and
    // the press picks nothing.
    struct ThumbGrab
    {
        int pressY = 0;
        int offsetAtPress = 0;
    };
    std::optional<ThumbGrab> thumbGrab;

    // The part of a wheel turn smaller than a pixel, kept for the next turn
    // while the list is still where that turn left it.
    float wheelRemainder = 0.0f;
    int offsetAfterWheel = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBrowserPanel)
};
