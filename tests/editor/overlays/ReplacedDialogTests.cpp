// A dialog's answer may replace or destroy the very dialog being answered
// (the next question shown in its place). Neither dialog touches itself
// after its callback when that happens, and the old callback never runs
// again; run under AddressSanitizer (tools/run-tests.sh --asan) this
// also proves that nothing freed is read.

#include "OverlayTestSupport.h"
#include "editor/overlays/NamePromptDialog.h"
#include "editor/overlays/PluginDialog.h"
#include "helpers/DesktopWindow.h"
#include "helpers/MessageLoop.h"
#include "helpers/Mouse.h"

#include <gtest/gtest.h>

using namespace overlay_tests;
namespace mouse = testing_helpers::mouse;

namespace
{
    // What the answer does to the dialog slot it came from.
    enum class Fate
    {
        destroyed, // the slot is emptied
        replaced, // a new dialog takes the slot; the old one is destroyed at once
        replacedDeferred, // a new dialog takes the slot; the old one is hidden and released later
    };

    const char* nameOf (Fate fate)
    {
        switch (fate)
        {
            case Fate::destroyed:
                return "destroyed";
            case Fate::replaced:
                return "replaced";
            case Fate::replacedDeferred:
                return "replaced, released later";
        }

        return "";
    }

    // The editor stand-in with the slot-replacing rule for both dialogs,
    // including the variant that keeps replaced dialogs until the message
    // being handled has returned.
    struct Host
    {
        template <typename Dialog>
        void replace (std::unique_ptr<Dialog>& slot, std::unique_ptr<Dialog> next, Fate fate)
        {
            if (fate == Fate::destroyed)
            {
                slot.reset();
                return;
            }

            if (fate == Fate::replacedDeferred && slot != nullptr)
            {
                slot->onResult = nullptr;
                slot->setVisible (false);
                retired.push_back (std::move (slot));
                juce::MessageManager::callAsync (
                    [this, alive = juce::Component::SafePointer<EditorStandIn> (&editor)]
                    {
                        if (alive != nullptr)
                            retired.clear();
                    });
            }

            editor.showDialog (slot, std::move (next));
        }

        EditorStandIn editor { kMedium };
        testing_helpers::DesktopWindow window { editor };
        std::vector<std::unique_ptr<juce::Component>> retired;
    };
}

TEST (ReplacedDialog, AMessageDialogAnswerMayReplaceOrDestroyItsOwnDialog)
{
    for (const auto fate : { Fate::destroyed, Fate::replaced, Fate::replacedDeferred })
    {
        for (const auto* buttonText : { "Yes", "No" })
        {
            SCOPED_TRACE (juce::String (nameOf (fate)) + ", " + buttonText);
            Host host;
            std::unique_ptr<PluginDialog> slot;
            host.editor.showDialog (slot, std::make_unique<PluginDialog> ("Overwrite?", "Replace it?", "Yes", "No"));
            const auto* first = slot.get();
            int firstAnswers = 0, secondAnswers = 0;

            slot->onResult = [&, fate] (bool)
            {
                ++firstAnswers;
                auto next = std::make_unique<PluginDialog> ("Saved", "Done.", "OK", "");
                next->onResult = [&] (bool) { ++secondAnswers; };
                host.replace (slot, std::move (next), fate);
            };

            const auto where = mouse::centreOf (host.editor, findChild<juce::TextButton> (*slot, buttonText));
            mouse::click (host.editor, where);
            EXPECT_TRUE (testing_helpers::deliverPostedMessages());

            EXPECT_EQ (firstAnswers, 1);
            EXPECT_EQ (secondAnswers, 0);
            EXPECT_TRUE (host.retired.empty()) << "released once the click was handled";

            if (fate == Fate::destroyed)
            {
                EXPECT_EQ (slot, nullptr);
                continue;
            }

            ASSERT_NE (slot, nullptr);
            EXPECT_NE (slot.get(), first);
            EXPECT_TRUE (slot->isVisible());
            EXPECT_EQ (host.editor.getChildren().getLast(), slot.get()) << "the new dialog is on top";

            // The new dialog answers for itself, once.
            mouse::click (host.editor, mouse::centreOf (host.editor, findChild<juce::TextButton> (*slot, "OK")));
            EXPECT_EQ (firstAnswers, 1);
            EXPECT_EQ (secondAnswers, 1);
            EXPECT_FALSE (slot->isVisible());
        }
    }
}

TEST (ReplacedDialogWithFocus, ANamePromptAnswerMayReplaceOrDestroyItsOwnPrompt)
{
    enum class Way
    {
        save,
        cancel,
        returnKey,
        escapeKey,
        pressOutside
    };

    const std::pair<Way, const char*> ways[] = {
        { Way::save, "Save" },        { Way::cancel, "Cancel" },        { Way::returnKey, "Return" },
        { Way::escapeKey, "Escape" }, { Way::pressOutside, "outside" },
    };

    for (const auto fate : { Fate::destroyed, Fate::replaced, Fate::replacedDeferred })
    {
        for (const auto& [way, wayName] : ways)
        {
            SCOPED_TRACE (juce::String (nameOf (fate)) + ", " + wayName);
            Host host;
            ASSERT_TRUE (focusWindow (host.window, host.editor));
            std::unique_ptr<NamePromptDialog> slot;
            host.editor.showDialog (slot, std::make_unique<NamePromptDialog> ("Save as New Preset", "Name:", "Lead"));
            int firstAnswers = 0, secondAnswers = 0;

            slot->onResult = [&, fate] (const juce::String&)
            {
                ++firstAnswers;
                auto next = std::make_unique<NamePromptDialog> ("Save as New Preset", "Name:", "Lead Copy");
                next->onResult = [&] (const juce::String&) { ++secondAnswers; };
                host.replace (slot, std::move (next), fate);
            };

            switch (way)
            {
                case Way::save:
                case Way::cancel:
                    mouse::click (host.editor,
                                  mouse::centreOf (host.editor, findChild<juce::TextButton> (*slot, wayName)));
                    break;
                case Way::returnKey:
                    host.window.peer().handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey));
                    break;
                case Way::escapeKey:
                    host.window.peer().handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
                    break;
                case Way::pressOutside:
                    mouse::click (host.editor, { 3, 3 }, mouse::Button::right);
                    break;
            }

            EXPECT_TRUE (testing_helpers::deliverPostedMessages());

            EXPECT_EQ (firstAnswers, 1);
            EXPECT_EQ (secondAnswers, 0);
            EXPECT_TRUE (host.retired.empty());

            if (fate != Fate::destroyed)
            {
                ASSERT_NE (slot, nullptr);
                EXPECT_TRUE (slot->isVisible());
                EXPECT_TRUE (findChild<juce::TextEditor> (*slot).hasKeyboardFocus (false))
                    << "the new prompt takes the keys";
            }
        }
    }
}

TEST (ReplacedDialogWithFocus, AReplacedPromptIgnoresItsPendingReturn)
{
    // Return is delivered through a posted message; when a new prompt
    // replaces the old one before it arrives, the old one answers nothing.
    for (const auto fate : { Fate::replaced, Fate::replacedDeferred })
    {
        SCOPED_TRACE (nameOf (fate));
        Host host;
        ASSERT_TRUE (focusWindow (host.window, host.editor));
        std::unique_ptr<NamePromptDialog> slot;
        host.editor.showDialog (slot, std::make_unique<NamePromptDialog> ("Save as New Preset", "Name:", "Lead"));
        int firstAnswers = 0;
        slot->onResult = [&] (const juce::String&) { ++firstAnswers; };

        host.window.peer().handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey));
        host.replace (slot, std::make_unique<NamePromptDialog> ("Save as New Preset", "Name:", "Other"), fate);
        EXPECT_TRUE (testing_helpers::deliverPostedMessages());

        EXPECT_EQ (firstAnswers, 0);
        EXPECT_TRUE (slot->isVisible());
    }
}
