#include "GearMenu.h"

#include "EditorLayout.h"

#include <vector>

namespace
{
    // The menu's item for window size row i is i + 1.
    using EditorLayout::kWindowSizes;

    constexpr int kHelpItem = 10;
    constexpr int kAboutItem = 11;

    // A panel picked in the menu covers the whole window, in front of
    // everything else, and takes the keys.
    void showOverWindow (juce::Component* panel)
    {
        if (panel == nullptr)
            return;

        if (auto* parent = panel->getParentComponent())
            panel->setBounds (0, 0, parent->getWidth(), parent->getHeight());

        panel->setVisible (true);
        panel->toFront (true);
    }
}

GearMenu::GearMenu (juce::Component& windowToSize, juce::Component& button, juce::LookAndFeel& menuLook,
                    int& currentSizeRow)
    : window (windowToSize),
      gearButton (button),
      look (menuLook),
      windowSizeIndex (currentSizeRow)
{
}

void GearMenu::show (juce::Component* helpPanel, juce::Component* aboutPanel)
{
    juce::PopupMenu sizes;

    for (size_t row = 0; row < kWindowSizes.size(); ++row)
        sizes.addItem (static_cast<int> (row) + 1, kWindowSizes[row].name, true,
                       windowSizeIndex == static_cast<int> (row));

    // The sub-menu is shown with its parent's look.
    juce::PopupMenu menu;
    menu.setLookAndFeel (&look);
    menu.addSubMenu ("Size", sizes, true);
    menu.addSeparator();
    menu.addItem (kHelpItem, "Help");
    menu.addItem (kAboutItem, "About");

    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent (&gearButton)
                             .withPreferredPopupDirection (juce::PopupMenu::Options::PopupDirection::upwards);

    // Answered later: the window may have been closed by then.
    menu.showMenuAsync (options,
                        [gearMenu = juce::WeakReference<GearMenu> (this), help = Panel (helpPanel),
                         about = Panel (aboutPanel)] (int item)
                        {
                            if (auto* m = gearMenu.get())
                                m->carryOut (item, help, about);
                        });
}

void GearMenu::carryOut (int item, const Panel& helpPanel, const Panel& aboutPanel)
{
    if (item >= 1 && item <= static_cast<int> (kWindowSizes.size()))
        resizeWindow (item - 1);
    else if (item == kHelpItem)
        showOverWindow (helpPanel.getComponent());
    else if (item == kAboutItem)
        showOverWindow (aboutPanel.getComponent());
}

void GearMenu::resizeWindow (int sizeRow)
{
    const auto& size = kWindowSizes[static_cast<size_t> (sizeRow)];
    windowSizeIndex = sizeRow;
    window.setSize (size.width, size.height);

    // The window around the editor grows after the editor's own repaint,
    // which the framework keeps within the old size; on Linux the part it
    // grew by can then stay unpainted.
    juce::MessageManager::callAsync (
        [resized = juce::Component::SafePointer<juce::Component> (&window)]
        {
            if (resized != nullptr)
                resized->getTopLevelComponent()->repaint();
        });
}

void GearMenu::closeOpenMenus()
{
    // A menu still up when the window closes would stay on the screen with
    // its button gone, drawn with a look that is about to be destroyed. The
    // menu windows drawn with this look are the window's own.
    std::vector<juce::Component::SafePointer<juce::Component>> menus;
    auto& desktop = juce::Desktop::getInstance();

    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* menuWindow = desktop.getComponent (i); &menuWindow->getLookAndFeel() == &look)
            menus.emplace_back (menuWindow);

    // Its answer, 0, arrives later and finds the menu gone.
    for (auto& menu : menus)
    {
        if (menu == nullptr)
            continue;

        menu->setLookAndFeel (nullptr);
        menu->exitModalState (0);

        if (menu != nullptr)
            menu->setVisible (false);
    }
}
