// What the window tells about the presets file, played through a real window
// on real files: a file that could not be read when the instance started is
// told once, the first time the editor opens; a save or a delete that could
// not be written is told once per run of failing writes; a write put off
// because another instance held the file's lock is not told. After each, the
// presets on disk are compared with the instance's list by name and value.

#include "engine/PresetsFile.h"
#include "engine/PresetsFileLock.h"
#include "helpers/EditorPlayer.h"
#include "helpers/FilePermissionsEnforced.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <functional>

namespace
{
    using testing_helpers::EditorPlayer;
    using testing_helpers::FilePermissionsEnforced;
    using testing_helpers::PresetOnDisk;
    using testing_helpers::readUserPresetsFile;
    using testing_helpers::userPreset;
    using testing_helpers::userPresetsFile;
    using testing_helpers::userPresetsFolder;

    using PresetsFileNotices = testing_helpers::EditorPlayerTest;

    constexpr int kFirstUser = 9;

    const std::vector<PresetOnDisk> kBand { userPreset ("Lead", 0.25f, 1.0f, 2.0f),
                                            userPreset ("Rhythm", 0.5f, 2.0f, 1.0f),
                                            userPreset ("Solo", 0.75f, 0.0f, 0.0f) };

    bool setMode (const juce::File& file, mode_t mode)
    {
        return ::chmod (file.getFullPathName().toRawUTF8(), mode) == 0;
    }

    juce::String reasonFor (int error)
    {
        return std::strerror (error);
    }

    // The one-button notice of that title, whose message names each of the
    // given texts; answered with "OK".
    void expectNotice (EditorPlayer& player, const char* title, const juce::StringArray& named)
    {
        auto* dialog = player.shownDialog();
        ASSERT_NE (dialog, nullptr) << title;
        EXPECT_EQ (dialog->getTitleText(), title);

        for (const auto& text : named)
            EXPECT_TRUE (dialog->getMessageText().contains (text)) << dialog->getMessageText() << "\nlacks " << text;

        juce::StringArray shown;
        for (auto* child : dialog->getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*> (child); button != nullptr && button->isVisible())
                shown.add (button->getButtonText());

        EXPECT_EQ (shown, juce::StringArray ("OK"));
        player.answerDialog ("OK");
        EXPECT_EQ (player.shownDialog(), nullptr);
    }

    // "Save" and "Yes" to overwriting the current user preset, after a
    // change of sound.
    void overwriteCurrent (EditorPlayer& player)
    {
        player.modifySound();
        player.click (player.editor().savePresetButton);
        player.answerDialog ("Yes");
        player.settle();
    }

    void deleteCurrent (EditorPlayer& player)
    {
        player.click (player.editor().deletePresetButton);
        player.answerDialog ("Yes");
        player.settle();
    }

    // The instance's user presets as they should be on disk.
    std::vector<PresetOnDisk> listed (EditorPlayer& player)
    {
        std::vector<PresetOnDisk> presets;
        const auto& manager = player.presets();

        for (size_t i = static_cast<size_t> (manager.numFactoryPresets); i < manager.presets.size(); ++i)
            presets.push_back ({ manager.presets[i].name, manager.presets[i].values });

        return presets;
    }

    void makeCurrent (EditorPlayer& player, int index)
    {
        player.presets().loadPreset (index);
        player.settle();
        player.editor().updatePresetDisplay();
    }
}

TEST_F (PresetsFileNotices, AFileUnreadableAtTheStartIsToldOnceWhenTheEditorFirstOpens)
{
    struct Case
    {
        const char* what;
        std::function<void()> spoil, mend;
        juce::StringArray named; // in the message, besides the file's path
        bool keptAside;
    };

    const juce::String ampersand = R"(<Presets><Preset name="Rock & Roll"/></Presets>)";

    const Case cases[] = {
        { "one unescaped '&'",
          [&ampersand] { ASSERT_TRUE (userPresetsFile().replaceWithText (ampersand)); },
          [] {},
          { "presets.xml.unreadable" },
          true },
        { "no read permission",
          [] { ASSERT_TRUE (setMode (userPresetsFile(), 0)); },
          [] { ASSERT_TRUE (setMode (userPresetsFile(), 0644)); },
          { reasonFor (EACCES), "left as it is" },
          false },
    };

    for (const auto& c : cases)
    {
        SetUp();
        testing_helpers::writeUserPresetsFile (kBand);
        c.spoil();
        const auto spoiledBytes = userPresetsFile().loadFileAsString();

        EditorPlayer* player = nullptr;

        {
            const FilePermissionsEnforced asAnyUser;
            player = &open();
        }

        EXPECT_TRUE (player->userPresetNames().isEmpty()) << c.what;
        auto named = c.named;
        named.add (userPresetsFile().getFullPathName());
        expectNotice (*player, "Presets File Unreadable", named);

        // Told once: not again when the window opens again.
        player->editorHarness().closeEditor();
        player->editorHarness().reopenEditor (testing_helpers::EditorHarness::Window::desktop);
        EXPECT_EQ (player->shownDialog(), nullptr) << c.what;

        // The first save keeps an unparsable file aside and is not told
        // about; a file that could not be opened gives its presets back.
        c.mend();
        player->presets().savePreset ("New");
        player->editorHarness().closeEditor();
        player->editorHarness().reopenEditor (testing_helpers::EditorHarness::Window::desktop);
        EXPECT_EQ (player->shownDialog(), nullptr) << c.what;

        const auto kept = userPresetsFolder().getChildFile ("presets.xml.unreadable");
        EXPECT_EQ (kept.existsAsFile(), c.keptAside) << c.what;

        if (c.keptAside)
        {
            EXPECT_EQ (kept.loadFileAsString(), spoiledBytes) << c.what;
            EXPECT_EQ (readUserPresetsFile(), listed (*player)) << c.what;
        }
        else
        {
            auto expected = kBand;
            expected.push_back (listed (*player).back());
            EXPECT_EQ (readUserPresetsFile(), expected) << c.what;
        }

        TearDown();
    }
}

TEST_F (PresetsFileNotices, AFailedWriteIsToldOncePerRunOfFailuresAndNothingIsLostOnceWritable)
{
    auto& player = open (kBand);
    makeCurrent (player, kFirstUser);
    const auto folder = userPresetsFolder();
    const FilePermissionsEnforced asAnyUser;

    // The folder made read-only after the instance opened: an overwrite, a
    // second one and a delete fail; only the first is told.
    const auto before = userPresetsFile().loadFileAsString();
    ASSERT_TRUE (setMode (folder, 0555));

    overwriteCurrent (player);
    expectNotice (player, "Presets Not Saved", { userPresetsFile().getFullPathName(), reasonFor (EACCES) });

    overwriteCurrent (player);
    EXPECT_EQ (player.shownDialog(), nullptr) << "a second failure in the run";

    makeCurrent (player, kFirstUser + 1);
    deleteCurrent (player);
    EXPECT_EQ (player.shownDialog(), nullptr) << "a failed delete in the run";

    EXPECT_EQ (player.userPresetNames(), juce::StringArray ({ "Lead", "Solo" })) << "the list keeps the changes";
    EXPECT_EQ (userPresetsFile().loadFileAsString(), before);

    // Writable again: the next write carries every change, without a word.
    ASSERT_TRUE (setMode (folder, 0755));
    makeCurrent (player, kFirstUser + 1);
    overwriteCurrent (player);
    EXPECT_EQ (player.shownDialog(), nullptr);
    EXPECT_EQ (readUserPresetsFile(), listed (player));

    // A new run of failures is told again.
    ASSERT_TRUE (setMode (folder, 0555));
    overwriteCurrent (player);
    expectNotice (player, "Presets Not Saved", { userPresetsFile().getFullPathName(), reasonFor (EACCES) });
    ASSERT_TRUE (setMode (folder, 0755));
}

TEST_F (PresetsFileNotices, AWritePutOffByAnotherInstancesLockIsNotTold)
{
    auto& player = open (kBand);
    makeCurrent (player, kFirstUser);
    const auto before = userPresetsFile().loadFileAsString();

    {
        const PresetsFileLock otherInstance (PresetsFile (userPresetsFile()).getLockFile(), 0);
        ASSERT_TRUE (otherInstance.isHeld());

        overwriteCurrent (player);
        EXPECT_EQ (player.shownDialog(), nullptr);
        EXPECT_EQ (userPresetsFile().loadFileAsString(), before);
    }

    makeCurrent (player, kFirstUser + 2);
    overwriteCurrent (player);
    EXPECT_EQ (player.shownDialog(), nullptr);
    EXPECT_EQ (readUserPresetsFile(), listed (player));
}
