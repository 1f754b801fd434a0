// The keys under the editor's overlays, played through the window's peer: a
// message dialog, the name prompt, the browser, the help and the about panel
// each cover the whole window, and no key may reach the preset bar under
// them. Tab and Shift-Tab cycle inside the front overlay, the focus moves
// into it when it comes up (also when the window is activated again) and goes
// back to what held it before when it closes. The bar's buttons count their
// presses; the presets file on disk is checked where a press would change it.

#include "GearMenuPlayer.h"
#include "editor/EditorLayout.h"
#include "helpers/EditorPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>

namespace
{
    using juce::KeyPress;
    using testing_helpers::EditorPlayer;
    using testing_helpers::PresetOnDisk;
    using testing_helpers::readUserPresetsFile;

    using OverlayKeyboardWithFocus = testing_helpers::EditorPlayerTest;

    constexpr int kLead = 9;
    constexpr int kRhythm = 10;

    const std::vector<PresetOnDisk> kLeadAndRhythm = testing_helpers::leadAndRhythm();

    // A key as the tables keep it (a framework KeyPress kept until the
    // program ends would be reported as leaked).
    struct Key
    {
        const char* name;
        int code;
        bool shift;
        juce::juce_wchar character;

        operator KeyPress() const
        {
            return { code, shift ? juce::ModifierKeys::shiftModifier : juce::ModifierKeys::noModifiers, character };
        }

        bool operator== (const Key& other) const { return code == other.code && shift == other.shift; }
    };

    const Key kTab { "Tab", KeyPress::tabKey, false, 0 };
    const Key kShiftTab { "ShiftTab", KeyPress::tabKey, true, 0 };
    const Key kReturn { "Return", KeyPress::returnKey, false, 0 };
    const Key kSpace { "Space", KeyPress::spaceKey, false, ' ' };
    const Key kEscape { "Escape", KeyPress::escapeKey, false, 0 };

    std::vector<juce::TextButton*> barButtons (Tarnhowl2Editor& e)
    {
        return { &e.gearButton, &e.prevPresetButton, &e.nextPresetButton, &e.savePresetButton, &e.deletePresetButton };
    }

    // Every press of a bar button, by its text, while counting.
    class BarPresses
    {
    public:
        explicit BarPresses (Tarnhowl2Editor& e)
        {
            for (auto* button : barButtons (e))
            {
                button->onClick = [this, button, action = button->onClick]
                {
                    if (counting)
                        pressed.add (button->getButtonText());

                    if (action)
                        action();
                };
            }
        }

        bool counting = true;
        juce::StringArray pressed;
    };

    // The overlay in front: the last shown one among the window's children.
    juce::Component* frontOverlay (Tarnhowl2Editor& e)
    {
        const juce::Component* overlays[] = { &e.presetBrowser, e.helpPanel.get(), e.aboutPanel.get(),
                                              e.pluginDialog.get(), e.namePromptDialog.get() };

        for (int i = e.getNumChildComponents(); --i >= 0;)
            if (auto* child = e.getChildComponent (i); child->isVisible())
                if (std::find (std::begin (overlays), std::end (overlays), child) != std::end (overlays))
                    return child;

        return nullptr;
    }

    juce::String describe (const juce::Component* component)
    {
        if (component == nullptr)
            return "nothing";

        if (auto* button = dynamic_cast<const juce::Button*> (component))
            return "the button \"" + button->getButtonText() + "\"";

        return "a " + juce::String (typeid (*component).name());
    }

    // While an overlay is shown, the keys are in it.
    ::testing::AssertionResult keysAreInTheFrontOverlay (Tarnhowl2Editor& e)
    {
        auto* front = frontOverlay (e);
        auto* focused = juce::Component::getCurrentlyFocusedComponent();

        if (front == nullptr || (focused != nullptr && (focused == front || front->isParentOf (focused))))
            return ::testing::AssertionSuccess();

        return ::testing::AssertionFailure() << describe (focused) << " has the keys, in front is " << describe (front);
    }

    // The same presets, by name and by value within float rounding (a load
    // and a save of the same values may round the last bit).
    ::testing::AssertionResult sameOnDisk (const std::optional<std::vector<PresetOnDisk>>& actual,
                                           const std::vector<PresetOnDisk>& expected)
    {
        if (! actual.has_value())
            return ::testing::AssertionFailure() << "no presets file";

        const auto same = [] (const PresetOnDisk& a, const PresetOnDisk& b)
        {
            if (a.name != b.name || a.values.size() != b.values.size())
                return false;

            for (const auto& [id, value] : a.values)
                if (auto found = b.values.find (id);
                    found == b.values.end() || std::abs (found->second - value) > 1.0e-6f)
                    return false;

            return true;
        };

        if (std::equal (actual->begin(), actual->end(), expected.begin(), expected.end(), same))
            return ::testing::AssertionSuccess();

        auto failure = ::testing::AssertionFailure() << "on disk:";

        for (const auto& preset : *actual)
            failure << " " << preset;

        return failure;
    }

    // The keys are with that very component.
    ::testing::AssertionResult hasTheKeys (const juce::Component* expected)
    {
        auto* focused = juce::Component::getCurrentlyFocusedComponent();

        if (expected != nullptr && focused == expected)
            return ::testing::AssertionSuccess();

        return ::testing::AssertionFailure() << describe (focused) << " has the keys, not " << describe (expected);
    }

    // After the last overlay has gone, the keys are not left with a hidden part.
    ::testing::AssertionResult keysAreOnAShownComponent()
    {
        auto* focused = juce::Component::getCurrentlyFocusedComponent();

        if (focused == nullptr || focused->isShowing())
            return ::testing::AssertionSuccess();

        return ::testing::AssertionFailure() << describe (focused) << " is hidden and has the keys";
    }

    // Steps back with "<" until the preset is current; "<" then has the keys.
    enum class Overlay
    {
        messageDialog,
        namePrompt,
        browser,
        help,
        about
    };

    const char* nameOf (Overlay overlay)
    {
        switch (overlay)
        {
            case Overlay::messageDialog:
                return "message dialog";
            case Overlay::namePrompt:
                return "name prompt";
            case Overlay::browser:
                return "browser";
            case Overlay::help:
                return "help";
            case Overlay::about:
                return "about";
        }

        return "?";
    }

    // Brings the overlay up as a player does: the overwrite question from
    // "Save", the name prompt from its "No", the browser from the name
    // plate, the panels from the gear menu.
    void bringUp (EditorPlayer& player, Overlay overlay)
    {
        auto& e = player.editor();

        switch (overlay)
        {
            case Overlay::messageDialog:
                player.click (e.savePresetButton);
                break;
            case Overlay::namePrompt:
                player.click (e.savePresetButton);
                player.answerDialog ("No");
                break;
            case Overlay::browser:
                player.click (e.presetLabel);
                break;
            case Overlay::help:
                gear_menu::choosePanel (e, "Help");
                break;
            case Overlay::about:
                gear_menu::choosePanel (e, "About");
                break;
        }

        player.settle();
    }

    struct KeyCase
    {
        Overlay overlay;
        Key key;
    };

    std::ostream& operator<< (std::ostream& os, const KeyCase& c)
    {
        return os << nameOf (c.overlay) << ", " << c.key.name;
    }

    class OverlayKeyWithFocus : public testing_helpers::EditorPlayerTest, public ::testing::WithParamInterface<KeyCase>
    {
    };

    std::vector<KeyCase> everyOverlayWithEveryKey()
    {
        std::vector<KeyCase> cases;

        for (const auto overlay :
             { Overlay::messageDialog, Overlay::namePrompt, Overlay::browser, Overlay::help, Overlay::about })
            for (const auto& key : { kTab, kShiftTab, kReturn, kSpace, kEscape })
                cases.push_back ({ overlay, key });

        return cases;
    }
}

// Round r walks the focus r steps (Tab, or Shift-Tab for Shift-Tab) and then
// presses the key, so that the key is tried on every part the walk reaches.
// An overlay that the key answers or closes is brought up again. More rounds
// than the window has parts that take the keys.
TEST_P (OverlayKeyWithFocus, NeverPressesABarButtonAndKeepsTheKeysInTheFrontOverlay)
{
    constexpr int kRounds = 7;
    const auto& c = GetParam();
    const auto& walk = c.key == kShiftTab ? kShiftTab : kTab;

    auto& player = open (kLeadAndRhythm);
    ASSERT_TRUE (player.takeKeyboardFocus());
    player.stepBackTo (kLead);
    auto& e = player.editor();
    BarPresses presses (e);
    presses.counting = false;

    const auto press = [&] (const Key& key, const char* what)
    {
        presses.counting = true;
        player.key (key);
        player.settle();
        presses.counting = false;

        EXPECT_TRUE (presses.pressed.isEmpty()) << what << " pressed " << presses.pressed.joinIntoString (", ");
        EXPECT_TRUE (keysAreInTheFrontOverlay (e)) << "after " << what;
        presses.pressed.clear();
    };

    for (int round = 0; round < kRounds; ++round)
    {
        SCOPED_TRACE ("round " + juce::String (round));

        if (frontOverlay (e) == nullptr)
            bringUp (player, c.overlay);

        ASSERT_NE (frontOverlay (e), nullptr);
        ASSERT_TRUE (keysAreInTheFrontOverlay (e)) << "when it comes up";

        for (int step = 0; step < round && frontOverlay (e) != nullptr; ++step)
            press (walk, "the walk");

        if (frontOverlay (e) != nullptr)
            press (c.key, c.key.name);
    }

    // Closed by presses beside the cards, the overlays leave the keys with
    // nothing hidden.
    for (int i = 0; i < 3 && frontOverlay (e) != nullptr; ++i)
    {
        player.clickAt ({ 2, 2 });
        player.settle();
    }

    EXPECT_EQ (frontOverlay (e), nullptr);
    EXPECT_TRUE (keysAreOnAShownComponent());
}

INSTANTIATE_TEST_SUITE_P (EveryOverlay, OverlayKeyWithFocus, ::testing::ValuesIn (everyOverlayWithEveryKey()),
                          [] (const ::testing::TestParamInfo<KeyCase>& param) {
                              return juce::String (nameOf (param.param.overlay)).removeCharacters (" ").toStdString()
                                     + param.param.key.name;
                          });

namespace
{
    struct QuestionCase
    {
        const char* question;
        int tabs;
        const char* answer; // the button that Return answers, after the Tabs
        std::vector<PresetOnDisk> onDisk;
    };

    std::ostream& operator<< (std::ostream& os, const QuestionCase& c)
    {
        return os << c.question << ", " << c.tabs << " Tabs";
    }

    class QuestionKeysWithFocus : public testing_helpers::EditorPlayerTest,
                                  public ::testing::WithParamInterface<QuestionCase>
    {
    };

    // A question takes the keys on "No"; each Tab moves to the other answer.
    const QuestionCase kQuestionCases[] = {
        { "Delete", 0, "No", kLeadAndRhythm },
        { "Delete", 4, "No", kLeadAndRhythm },
        // The keyboard's "Yes" deletes the preset the question named.
        { "Delete", 3, "Yes", { kLeadAndRhythm[1] } },
        // "No" asks for a new name instead; nothing is written yet.
        { "Save", 4, "No", kLeadAndRhythm },
        // Overwritten with its own values: unchanged.
        { "Save", 3, "Yes", kLeadAndRhythm },
    };
}

// With "Lead" current the player asks to delete or overwrite it, walks with
// Tab, presses Return and then clicks "Yes" if the question is still up.
// The keys never reach ">" under the question, so "Rhythm" is never loaded,
// and Return answers the question's own focused button.
TEST_P (QuestionKeysWithFocus, TabAndReturnAnswerTheQuestionAndNeverLoadAnotherPreset)
{
    const auto& c = GetParam();
    auto& player = open (kLeadAndRhythm);
    ASSERT_TRUE (player.takeKeyboardFocus());
    player.stepBackTo (kLead);
    auto& e = player.editor();
    BarPresses presses (e);
    presses.counting = false;

    auto* bar = testing_helpers::findButton (e, c.question);
    ASSERT_NE (bar, nullptr);
    player.click (*bar);
    auto* question = player.shownDialog();
    ASSERT_NE (question, nullptr);
    EXPECT_EQ (question->getMessageText(),
               juce::String (c.question) == "Delete" ? "Delete 'Lead'? This cannot be undone." : "Overwrite 'Lead'?");

    presses.counting = true;

    for (int i = 0; i < c.tabs; ++i)
        player.key (kTab);

    player.settle();
    EXPECT_TRUE (hasTheKeys (testing_helpers::findButton (*question, c.answer)));

    player.key (kReturn);
    player.settle();
    EXPECT_TRUE (presses.pressed.isEmpty()) << presses.pressed.joinIntoString (", ");
    EXPECT_NE (player.presets().currentPreset, kRhythm) << "Rhythm was loaded under the question";

    if (player.shownDialog() == question)
    {
        ADD_FAILURE() << "Return did not answer the question";
        player.answerDialog ("Yes");
        player.settle();
    }

    EXPECT_TRUE (sameOnDisk (readUserPresetsFile(), c.onDisk));
    EXPECT_TRUE (player.userPresetNames().contains ("Rhythm"));
}

INSTANTIATE_TEST_SUITE_P (LeadCurrent, QuestionKeysWithFocus, ::testing::ValuesIn (kQuestionCases),
                          [] (const ::testing::TestParamInfo<QuestionCase>& param) {
                              return juce::String (param.param.question).toStdString()
                                     + std::to_string (param.param.tabs) + "Tabs";
                          });

// The window loses the keys while "<" has them, the delete question comes up
// and the window is activated again: the framework would hand the keys back
// to "<", under the question.
TEST_F (OverlayKeyboardWithFocus, TheWindowActivatedAgainGivesTheKeysToTheQuestionNotToWhatHadThemBefore)
{
    auto& player = open (kLeadAndRhythm);
    ASSERT_TRUE (player.takeKeyboardFocus());
    player.stepBackTo (kLead);
    auto& e = player.editor();
    ASSERT_TRUE (e.prevPresetButton.hasKeyboardFocus (false));
    auto& peer = player.editorHarness().window().peer();

    peer.handleFocusLoss();
    player.click (e.deletePresetButton);
    ASSERT_NE (player.shownDialog(), nullptr);
    peer.handleFocusGain();

    EXPECT_TRUE (keysAreInTheFrontOverlay (e));
    BarPresses presses (e);

    for (const auto& key : { kSpace, kReturn })
    {
        player.key (key);
        player.settle();
    }

    EXPECT_TRUE (presses.pressed.isEmpty()) << presses.pressed.joinIntoString (", ");
    EXPECT_EQ (player.shownDialog(), nullptr) << "Return answered the question";
    EXPECT_EQ (player.presets().currentPreset, kLead) << "Return answered \"No\", which had the keys";
    EXPECT_EQ (readUserPresetsFile(), kLeadAndRhythm);
}

// The unsaved-changes question over the browser holds the keys: the browser
// under it neither takes them nor closes on Escape. "Cancel" gives them back
// to the browser, whose Escape closes it, and then to "<", which had them.
TEST_F (OverlayKeyboardWithFocus, AQuestionOverTheBrowserHoldsTheKeysThenGivesThemBack)
{
    auto& player = open (kLeadAndRhythm);
    ASSERT_TRUE (player.takeKeyboardFocus());
    player.stepBackTo (kLead);
    player.modifySound();
    auto& e = player.editor();
    ASSERT_TRUE (e.prevPresetButton.hasKeyboardFocus (false));

    player.click (e.presetLabel);
    auto& browser = e.presetBrowser;
    ASSERT_TRUE (browser.hasKeyboardFocus (false));
    ASSERT_EQ (player.browserRows(), juce::StringArray ("Lead", "Rhythm"));

    // "Rhythm", the second row of the user list at the Medium size.
    player.clickAt ({ 35 + 250, 210 + 32 + 26 + 13 });
    auto* question = player.shownDialog();
    ASSERT_NE (question, nullptr);
    ASSERT_EQ (question->getTitleText(), "Unsaved Changes");
    ASSERT_TRUE (browser.isVisible());

    BarPresses presses (e);
    auto* continueButton = testing_helpers::findButton (*question, "Continue");
    auto* cancelButton = testing_helpers::findButton (*question, "Cancel");
    const std::pair<Key, juce::Component*> steps[] = {
        { kTab, continueButton },    { kTab, cancelButton },        { kTab, continueButton },
        { kShiftTab, cancelButton }, { kShiftTab, continueButton }, { kShiftTab, cancelButton },
        { kEscape, cancelButton },   { kSpace, cancelButton },
    };

    for (const auto& [key, expected] : steps)
    {
        player.key (key);
        player.settle();
        EXPECT_TRUE (hasTheKeys (expected));
    }

    EXPECT_TRUE (browser.isVisible()) << "Escape went to the question, not to the browser";
    EXPECT_EQ (player.shownDialog(), question);

    player.key (kReturn);
    player.settle();
    EXPECT_EQ (player.shownDialog(), nullptr) << "Return answered \"Cancel\"";
    EXPECT_TRUE (browser.hasKeyboardFocus (false)) << "the browser has the keys again";
    EXPECT_EQ (player.presets().currentPreset, kLead);

    player.key (kTab);
    EXPECT_TRUE (browser.hasKeyboardFocus (false)) << "nothing else in the browser takes the keys";
    player.key (kEscape);
    EXPECT_FALSE (browser.isVisible());
    EXPECT_TRUE (e.prevPresetButton.hasKeyboardFocus (false)) << "\"<\" has the keys again";
    EXPECT_TRUE (presses.pressed.isEmpty()) << presses.pressed.joinIntoString (", ");
    EXPECT_EQ (readUserPresetsFile(), kLeadAndRhythm);
}

// "No" to the overwrite question brings the name prompt over it: the prompt
// holds the keys, Tab and Shift-Tab cycle through its field and buttons, a
// notice shown over it holds them in turn and gives them back to its field.
// Escape cancels it, and "Save", which asked, has the keys again.
TEST_F (OverlayKeyboardWithFocus, TheNamePromptAndANoticeOverItHoldTheKeysInTurn)
{
    auto& player = open (kLeadAndRhythm);
    ASSERT_TRUE (player.takeKeyboardFocus());
    player.stepBackTo (kLead);
    auto& e = player.editor();
    BarPresses presses (e);
    presses.counting = false;

    player.click (e.savePresetButton);
    player.answerDialog ("No");
    auto* prompt = player.shownPrompt();
    ASSERT_NE (prompt, nullptr);
    auto* field = player.promptField();
    ASSERT_TRUE (field->hasKeyboardFocus (false));
    auto* save = testing_helpers::findButton (*prompt, "Save");
    auto* cancel = testing_helpers::findButton (*prompt, "Cancel");
    presses.counting = true;

    const std::pair<Key, juce::Component*> cycle[] = {
        { kTab, save },      { kTab, cancel },     { kTab, field },       { kShiftTab, cancel },
        { kShiftTab, save }, { kShiftTab, field }, { kShiftTab, cancel },
    };

    for (const auto& [key, expected] : cycle)
    {
        player.key (key);
        EXPECT_TRUE (hasTheKeys (expected));
    }

    // A notice over the prompt, as the editor shows one when a write fails.
    int answers = 0;
    e.showPluginDialog ("Notice", "Something to read.", "OK", {}, [&answers] (bool) { ++answers; });
    auto* notice = player.shownDialog();
    ASSERT_NE (notice, nullptr);
    auto* ok = testing_helpers::findButton (*notice, "OK");

    for (const auto& key : { kTab, kShiftTab, kEscape, kSpace, kTab })
    {
        player.key (key);
        EXPECT_TRUE (hasTheKeys (ok));
    }

    EXPECT_EQ (player.shownPrompt(), prompt) << "Escape went to the notice, not to the prompt";
    player.key (kReturn);
    player.settle();
    EXPECT_EQ (answers, 1);
    EXPECT_EQ (player.shownDialog(), nullptr);
    EXPECT_TRUE (field->hasKeyboardFocus (false)) << "the prompt's field has the keys again";

    player.key (kEscape);
    player.settle();
    EXPECT_EQ (player.shownPrompt(), nullptr);
    EXPECT_TRUE (e.savePresetButton.hasKeyboardFocus (false)) << "\"Save\" has the keys again";
    EXPECT_TRUE (presses.pressed.isEmpty()) << presses.pressed.joinIntoString (", ");
    EXPECT_EQ (readUserPresetsFile(), kLeadAndRhythm);
}

// A window size picked while an overlay is up lays everything out again;
// the keys still cycle inside the overlay.
TEST_F (OverlayKeyboardWithFocus, TheKeysStayInTheOverlayAtEveryWindowSize)
{
    auto& player = open (kLeadAndRhythm);
    ASSERT_TRUE (player.takeKeyboardFocus());
    player.stepBackTo (kLead);
    auto& e = player.editor();
    BarPresses presses (e);
    presses.counting = false;
    bringUp (player, Overlay::namePrompt);
    auto* prompt = player.shownPrompt();
    ASSERT_NE (prompt, nullptr);
    presses.counting = true;

    // Small, Large, Medium: every size is reached from another.
    using EditorLayout::kWindowSizes;

    for (const auto& size : { kWindowSizes[0], kWindowSizes[2], kWindowSizes[1] })
    {
        SCOPED_TRACE (size.name);
        e.setSize (size.width, size.height);
        player.settle();
        ASSERT_EQ (prompt->getBounds(), e.getLocalBounds());

        for (const auto& key : { kTab, kTab, kTab, kTab, kShiftTab, kShiftTab, kShiftTab, kSpace })
        {
            player.key (key);
            player.settle();
            EXPECT_TRUE (keysAreInTheFrontOverlay (e));
        }
    }

    EXPECT_TRUE (presses.pressed.isEmpty()) << presses.pressed.joinIntoString (", ");
    EXPECT_EQ (readUserPresetsFile(), kLeadAndRhythm);
}
