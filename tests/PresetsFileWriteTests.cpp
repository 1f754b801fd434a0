// Writes of presets.xml that must not lose presets: a write cut short, a file
// that cannot be opened or read at the moment of a write, a file spoiled after
// the instance read it, other instances holding older copies, a lock that
// stays busy, and two processes saving at once.

#include "PresetTestSupport.h"
#include "engine/ParameterIDs.h"
#include "engine/PresetsFile.h"
#include "engine/PresetsFileLock.h"
#include "helpers/FilePermissionsEnforced.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <optional>
#include <vector>

using namespace presets_test;

namespace
{
    using PresetsFileWriteTest = PresetsFolderTest;

    // Drive values on the parameter's 0.001 grid tell the presets apart.
    constexpr float kTolerance = 1.0e-6f;

    // A preset as the expectation tables give it: a name and the drive value it must carry.
    // Nothing else is compared.
    struct NamedDrive
    {
        const char* name;
        float drive;
    };

    // The size is checked with ASSERT first, so the loop never indexes past either vector. Being a
    // void helper, a failed ASSERT returns from this function only and the calling test goes on.
    // Each preset must match by name, hold exactly one drive entry, and be within kTolerance of
    // the expected drive.
    void expectPresets (const std::vector<PresetRecord>& actual, const std::vector<NamedDrive>& expected,
                        const juce::String& what)
    {
        ASSERT_EQ (actual.size(), expected.size()) << what;

        for (size_t i = 0; i < expected.size(); ++i)
        {
            EXPECT_EQ (actual[i].name, expected[i].name) << what << ", preset " << i;
            ASSERT_EQ (actual[i].values.count (ParamIDs::drive), 1u) << what << ", preset " << i;
            EXPECT_NEAR (actual[i].values.at (ParamIDs::drive), expected[i].drive, kTolerance)
                << what << ", preset " << i;
        }
    }

    // Copies the tail of the manager's list that starts at numFactoryPresets, so the factory
    // presets are taken to come first in presets.
    std::vector<PresetRecord> userPresets (const PresetManager& manager)
    {
        return { manager.presets.begin() + manager.numFactoryPresets, manager.presets.end() };
    }

    // Only the drive value is set, so a preset built here has a one-entry value map.
    PresetRecord presetWithDrive (const juce::String& name, float drive)
    {
        PresetRecord preset;
        preset.name = name;
        preset.values[ParamIDs::drive] = drive;
        return preset;
    }

    // The six values that a save stores, as the processor holds them now.
    std::map<juce::String, float> storedValues (Tarnhowl2Processor& processor)
    {
        // Removing bypass leaves what the comment above calls the stored values. samePresets
        // compares a saved preset against exactly this map.
        auto values = allValues (processor);
        values.erase (ParamIDs::bypass);
        return values;
    }

    // The returned index is into the whole presets list, factory part included, so it can go
    // straight to overwritePreset or deletePreset. The post-decrement makes occurrence count
    // matches: 0 returns the first preset of the name, and 1 skips the first and returns the
    // second. The result is -1 when there are not that many.
    int userIndexOf (const PresetManager& manager, const juce::String& name, int occurrence)
    {
        for (size_t i = static_cast<size_t> (manager.numFactoryPresets); i < manager.presets.size(); ++i)
            if (manager.presets[i].name == name && occurrence-- == 0)
                return static_cast<int> (i);

        return -1;
    }

    // A player's four presets, each with all six values.
    std::vector<PresetRecord> bandPresets()
    {
        // Four presets whose values all differ from one another, so a preset moved, dropped or
        // mixed up shows as a mismatch.
        std::vector<PresetRecord> presets;
        const char* const names[] = { "Lead", "Rhythm", "Solo", "Crunch" };

        for (int i = 0; i < 4; ++i)
        {
            // Drives come out as 0.2, 0.4, 0.6 and 0.8 for Lead, Rhythm, Solo and Crunch.
            auto preset = presetWithDrive (names[i], 0.2f * static_cast<float> (i + 1));
            // Tone is 0, 0.125, 0.25 and 0.375. diodeMode cycles 0, 1, 2, 0 and bypassMode
            // alternates 0, 1.
            preset.values[ParamIDs::tone] = 0.125f * static_cast<float> (i);
            preset.values[ParamIDs::level] = 0.75f;
            preset.values[ParamIDs::diodeMode] = static_cast<float> (i % 3);
            preset.values[ParamIDs::oversampling] = 1.0f;
            preset.values[ParamIDs::bypassMode] = static_cast<float> (i % 2);
            presets.push_back (std::move (preset));
        }

        return presets;
    }

    // By name and by every value, in order.
    ::testing::AssertionResult samePresets (const std::vector<PresetRecord>& actual,
                                            const std::vector<PresetRecord>& expected)
    {
        // Unlike expectPresets, this compares the whole value maps exactly, with no tolerance, so
        // it suits presets whose values were read back from the processor.
        if (actual.size() != expected.size())
            return ::testing::AssertionFailure() << actual.size() << " presets, not " << expected.size();

        for (size_t i = 0; i < expected.size(); ++i)
            if (actual[i].name != expected[i].name || actual[i].values != expected[i].values)
                return ::testing::AssertionFailure() << "preset " << i << " is \"" << actual[i].name << "\", not \""
                                                     << expected[i].name << "\" with the same values";

        return ::testing::AssertionSuccess();
    }

    // The record a save made right now would produce, so it must be taken after the setRaw for
    // that save and before the values change again.
    PresetRecord savedAs (const juce::String& name, Tarnhowl2Processor& processor)
    {
        PresetRecord preset;
        preset.name = name;
        preset.values = storedValues (processor);
        return preset;
    }

    // The name under which an unparseable presets.xml is expected to be set aside.
    juce::File asideFile()
    {
        return presetsFolder().getChildFile ("presets.xml.unreadable");
    }
}

// Each case replays its steps over two processors that share one presets folder. It then checks
// the file and both in-memory lists. For example, the first case starts with X 0.1 on disk; b
// saves X 0.9, then a saves Y 0.3 while its list still holds X 0.1. The file must end as X 0.9, Y
// 0.3, while a's list keeps its own X 0.1.
TEST_F (PresetsFileWriteTest, TwoInstancesChangeOnDiskOnlyWhatEachChanged)
{
    enum class Action
    {
        save,
        overwrite,
        remove
    };

    struct Step
    {
        int instance;
        Action action;
        const char* name;
        float drive = 0.0f; // saved value
        // Counts as in userIndexOf: 0 is the first preset of the name in that instance's list, 1
        // the second.
        int occurrence = 0; // which preset of the name is overwritten or deleted
    };

    struct Case
    {
        const char* what;
        std::vector<NamedDrive> initialFile;
        std::vector<Step> steps;
        std::vector<NamedDrive> expectedFile, expectedFirst, expectedSecond;
    };

    // Indices into processors below, so the tables read as steps by instance a or b.
    constexpr int a = 0, b = 1;
    const auto save = Action::save;
    const auto overwrite = Action::overwrite;
    const auto remove = Action::remove;

    // Columns per case: description, initial file, steps, then the expected file, a's user list
    // and b's user list. An empty initial file means no file is written at all.
    const Case cases[] = {
        { "a stale copy does not overwrite another instance's newer save",
          { { "X", 0.1f } },
          { { b, save, "X", 0.9f }, { a, save, "Y", 0.3f } },
          { { "X", 0.9f }, { "Y", 0.3f } },
          { { "X", 0.1f }, { "Y", 0.3f } },
          { { "X", 0.9f } } },
        { "a stale copy does not bring back a preset another instance deleted",
          { { "X", 0.1f }, { "Y", 0.2f } },
          { { a, remove, "X" }, { b, save, "Y", 0.8f }, { b, save, "Z", 0.5f } },
          { { "Y", 0.8f }, { "Z", 0.5f } },
          { { "Y", 0.2f } },
          { { "X", 0.1f }, { "Y", 0.8f }, { "Z", 0.5f } } },
        { "a name deleted once can be saved again by another instance",
          {},
          { { a, save, "X", 0.1f }, { a, remove, "X" }, { b, save, "X", 0.7f }, { a, save, "Y", 0.3f } },
          { { "X", 0.7f }, { "Y", 0.3f } },
          { { "Y", 0.3f } },
          { { "X", 0.7f } } },
        { "the later of a save and a delete of one name wins",
          { { "X", 0.1f } },
          { { b, save, "X", 0.9f }, { a, remove, "X" }, { a, save, "W", 0.2f }, { b, save, "X", 0.6f } },
          { { "W", 0.2f }, { "X", 0.6f } },
          { { "W", 0.2f } },
          { { "X", 0.6f } } },
        { "new presets from both instances are all kept, in the order written, even under one name",
          {},
          { { a, save, "P", 0.1f }, { b, save, "Q", 0.2f }, { a, save, "R", 0.3f }, { b, save, "P", 0.4f } },
          { { "P", 0.1f }, { "Q", 0.2f }, { "R", 0.3f }, { "P", 0.4f } },
          { { "P", 0.1f }, { "R", 0.3f } },
          { { "Q", 0.2f }, { "P", 0.4f } } },
        { "each instance's later saves of a shared name replace only its own preset",
          {},
          { { a, save, "Same", 0.1f },
            { b, save, "Same", 0.2f },
            { a, save, "Same", 0.3f },
            { b, save, "Same", 0.4f },
            { a, remove, "Same" } },
          { { "Same", 0.4f } },
          {},
          { { "Same", 0.4f } } },
        { "a save replacing a preset read from the file still replaces it after another instance's overwrite",
          { { "X", 0.1f } },
          { { b, save, "X", 0.9f }, { a, save, "X", 0.5f } },
          { { "X", 0.5f } },
          { { "X", 0.5f } },
          { { "X", 0.9f } } },
        { "a save replaces the first of two presets of a name, on disk as in the list",
          { { "X", 0.1f }, { "X", 0.2f } },
          { { a, save, "X", 0.5f } },
          { { "X", 0.5f }, { "X", 0.2f } },
          { { "X", 0.5f }, { "X", 0.2f } },
          { { "X", 0.1f }, { "X", 0.2f } } },
        { "deleting the second of two presets of a name keeps the first",
          { { "X", 0.1f }, { "X", 0.2f } },
          { { a, remove, "X", 0.0f, 1 } },
          { { "X", 0.1f } },
          { { "X", 0.1f } },
          { { "X", 0.1f }, { "X", 0.2f } } },
        { "deleting one of two presets of a name that is gone already keeps the other",
          { { "X", 0.1f }, { "X", 0.2f } },
          { { b, remove, "X", 0.0f, 0 }, { a, remove, "X", 0.0f, 0 } },
          { { "X", 0.2f } },
          { { "X", 0.2f } },
          { { "X", 0.2f } } },
        { "overwriting the second of two alike presets keeps the first where it was",
          { { "X", 0.5f }, { "Y", 0.3f }, { "X", 0.5f } },
          { { b, save, "Z", 0.2f }, { a, overwrite, "X", 0.9f, 1 }, { b, remove, "X", 0.0f, 0 } },
          { { "Y", 0.3f }, { "X", 0.9f }, { "Z", 0.2f } },
          { { "X", 0.5f }, { "Y", 0.3f }, { "X", 0.9f } },
          { { "Y", 0.3f }, { "X", 0.5f }, { "Z", 0.2f } } },
        { "replacing one of two presets of a name that is gone already keeps the other",
          { { "X", 0.1f }, { "X", 0.2f } },
          { { b, remove, "X", 0.0f, 0 }, { a, save, "X", 0.5f } },
          { { "X", 0.2f }, { "X", 0.5f } },
          { { "X", 0.5f }, { "X", 0.2f } },
          { { "X", 0.2f } } },
    };

    for (const auto& c : cases)
    {
        // The cases share one test body, so the fixture's setup is run again for each case.
        PresetsFolderTest::SetUp();

        if (! c.initialFile.empty())
        {
            std::vector<PresetRecord> initial;

            for (const auto& preset : c.initialFile)
                initial.push_back (presetWithDrive (preset.name, preset.drive));

            // The file is written before the processors exist, so both instances start from the
            // same initial list.
            writePresetsFile (PresetsFile::toText (initial));
        }

        // Declared inside the loop, so both instances are destroyed at the end of each case, after
        // its checks.
        Tarnhowl2Processor processors[2];

        for (const auto& step : c.steps)
        {
            auto& processor = processors[step.instance];
            auto& manager = processor.presetManager;

            if (step.action == Action::save)
            {
                setRaw (processor, ParamIDs::drive, step.drive);
                manager.savePreset (step.name);
            }
            else if (step.action == Action::overwrite)
            {
                // The index comes from this instance's own list, which can differ from the other
                // instance's and from the file.
                const auto index = userIndexOf (manager, step.name, step.occurrence);
                // A failed ASSERT here leaves the whole test, skipping the remaining cases.
                ASSERT_GE (index, 0) << c.what;
                setRaw (processor, ParamIDs::drive, step.drive);
                manager.overwritePreset (index);
            }
            else
            {
                const auto index = userIndexOf (manager, step.name, step.occurrence);
                ASSERT_GE (index, 0) << c.what;
                manager.deletePreset (index);
            }
        }

        // The file is read as it stands after the last step, before either instance is destroyed.
        expectPresets (presetsOnDisk(), c.expectedFile, juce::String (c.what) + ": the file");
        expectPresets (userPresets (processors[a].presetManager), c.expectedFirst, juce::String (c.what) + ": first");
        expectPresets (userPresets (processors[b].presetManager), c.expectedSecond, juce::String (c.what) + ": second");
    }
}

TEST_F (PresetsFileWriteTest, AWriteCutShortLeavesTheOldFileWholeAndTheNextWriteCarriesTheChange)
{
    // Thirty presets, as on the full disk where a cut-short write once left
    // none of them.
    std::vector<PresetRecord> oldPresets;

    // Drives 0.00 to 0.29 keep the thirty presets distinct. Tone and level make the file longer
    // per preset.
    for (int i = 0; i < 30; ++i)
    {
        auto preset = presetWithDrive ("Preset " + juce::String (i), static_cast<float> (i) / 100.0f);
        preset.values[ParamIDs::tone] = 0.5f;
        preset.values[ParamIDs::level] = 0.25f;
        oldPresets.push_back (preset);
    }

    const auto oldText = PresetsFile::toText (oldPresets);
    // The old file's size in bytes, used to place the size limits below relative to it.
    const auto oldSize = static_cast<rlim_t> (oldText.getNumBytesAsUTF8());

    struct Case
    {
        const char* what;
        std::optional<rlim_t> fileSizeLimit; // none: no limit
    };

    // Each limit except the last is too small for the new file, which holds 31 presets. Every
    // limited case therefore expects the write to fail and the old bytes to stay.
    const Case cases[] = {
        { "no byte may be written", 0 },
        { "one byte", 1 },
        { "half the old file", oldSize / 2 },
        { "the old file's size", oldSize },
        { "all but the last preset's few lines", oldSize + 100 },
        { "no limit", std::nullopt },
    };

    for (const auto& c : cases)
    {
        // Each case restarts from a folder holding only the thirty-preset file.
        PresetsFolderTest::SetUp();
        writePresetsFile (oldText);
        const auto oldBytes = bytesOf (presetsFile());

        Tarnhowl2Processor processor;
        auto& manager = processor.presetManager;
        ASSERT_EQ (numUserPresets (manager), 30) << c.what;
        setRaw (processor, ParamIDs::drive, 0.777f);
        const auto newValues = storedValues (processor);
        // True for every case with a limit, including oldSize + 100, because the new text still
        // exceeds it.
        const bool cutShort = c.fileSizeLimit.has_value();

        // The limit holds in a child process only; the signal that a write
        // past it raises would otherwise end that process.
        const auto child = fork();
        // A negative result means fork failed and no child exists.
        ASSERT_GE (child, 0) << c.what;

        if (child == 0)
        {
            // With SIGXFSZ ignored, a write past the limit fails with an error that the save must
            // handle, instead of ending the process.
            std::signal (SIGXFSZ, SIG_IGN);
            rlimit limit {};
            getrlimit (RLIMIT_FSIZE, &limit);
            // The original limits are kept so they can be restored after the failed save.
            const auto unlimited = limit;

            if (cutShort)
            {
                limit.rlim_cur = *c.fileSizeLimit;
                setrlimit (RLIMIT_FSIZE, &limit);
            }

            manager.savePreset ("New");

            int failures = 0;

            // Bit 1: the list must hold the new preset even if the write failed. Index 39 is 9
            // factory presets plus the 30 user presets, so the new one is last.
            if (numUserPresets (manager) != 31 || manager.presets.back().name != "New" || manager.currentPreset != 39)
                failures |= 1;

            // Bit 2: when cut short, the bytes must be unchanged. With no limit they must have
            // changed.
            if ((bytesOf (presetsFile()) == oldBytes) != cutShort)
                failures |= 2;

            // Bit 4: no partial or temporary file may stay beside presets.xml.
            if (presetsFolderFileNames() != juce::StringArray ({ "presets.xml", "presets.xml.lock" }))
                failures |= 4;

            // With room again, the next change is written together with the
            // one that failed.
            setrlimit (RLIMIT_FSIZE, &unlimited);
            // Index 9 is the first user preset, "Preset 0". This write runs with the limit lifted
            // and must also carry the earlier "New".
            manager.deletePreset (9);
            // _exit ends the child without running the test framework's teardown or exit handlers.
            // The bits in failures, at most 7, become the exit status.
            _exit (failures);
        }

        int status = 0;
        ASSERT_EQ (waitpid (child, &status, 0), child) << c.what;
        // WTERMSIG is printed only when WIFEXITED fails, which is when the child was ended by a
        // signal.
        ASSERT_TRUE (WIFEXITED (status)) << c.what << ": the child ended by signal " << WTERMSIG (status);
        const auto failures = WEXITSTATUS (status);
        EXPECT_EQ (failures & 1, 0) << c.what << ": the list lacks the saved preset";
        EXPECT_EQ (failures & 2, 0) << c.what << (cutShort ? ": the old file changed" : ": the file was not written");
        EXPECT_EQ (failures & 4, 0) << c.what << ": files were left beside presets.xml";

        const auto onDisk = presetsOnDisk();

        // Expected are Preset 1 to Preset 29 plus New. continue skips the per-preset checks, which
        // would index past a shorter list.
        if (onDisk.size() != 30u)
        {
            ADD_FAILURE() << c.what << ": " << onDisk.size() << " presets on disk, not the 29 old ones and the new one";
            continue;
        }

        for (size_t i = 0; i < 29; ++i)
        {
            // Offset by one because "Preset 0" was deleted in the child.
            EXPECT_EQ (onDisk[i].name, oldPresets[i + 1].name) << c.what;
            EXPECT_EQ (onDisk[i].values, oldPresets[i + 1].values) << c.what;
        }

        EXPECT_EQ (onDisk.back().name, "New") << c.what;
        EXPECT_EQ (onDisk.back().values, newValues) << c.what;
        EXPECT_EQ (presetsFolderFileNames(), juce::StringArray ({ "presets.xml", "presets.xml.lock" })) << c.what;
    }
}

TEST_F (PresetsFileWriteTest, AtTheOpenFileLimitAWriteFailsLeavesTheFileInPlaceAndTheNextWriteCarriesIt)
{
    const auto band = bandPresets();
    writePresetsFile (PresetsFile::toText (band));
    const auto oldBytes = bytesOf (presetsFile());

    Tarnhowl2Processor processor;
    auto& manager = processor.presetManager;
    ASSERT_EQ (numUserPresets (manager), 4);
    setRaw (processor, ParamIDs::drive, 0.777f);
    // The expected records are built in the parent before fork, so they can be compared with the
    // file after the child ends.
    const auto saved = savedAs ("New", processor);
    setRaw (processor, ParamIDs::drive, 0.333f);
    const auto savedToo = savedAs ("New too", processor);
    // The reason text a write is expected to report when no descriptor is free.
    const auto reasonExpected = juce::String (std::strerror (EMFILE));

    // The limit and the descriptors taken stay in a child process.
    const auto child = fork();
    ASSERT_GE (child, 0);

    if (child == 0)
    {
        int failures = 0;
        rlimit limit {};
        getrlimit (RLIMIT_NOFILE, &limit);
        // Capping the soft limit at 256 keeps the loop below short. The cap can only lower the
        // limit, never raise it.
        limit.rlim_cur = std::min<rlim_t> (limit.rlim_cur, 256);
        setrlimit (RLIMIT_NOFILE, &limit);

        // Every descriptor below the limit taken.
        std::vector<int> taken;

        // Opens /dev/null until open fails, leaving no free descriptor for the save.
        for (int descriptor; (descriptor = ::open ("/dev/null", O_RDONLY)) >= 0;)
            taken.push_back (descriptor);

        // Bit 1: the loop must have ended because the table was full, not for some other error.
        if (errno != EMFILE)
            failures |= 1;

        setRaw (processor, ParamIDs::drive, 0.777f);
        manager.savePreset ("New");
        const auto notice = manager.takePresetsFileNotice();

        // Bit 2: the first failure must yield a writeFailed notice naming presets.xml with the
        // EMFILE text. takePresetsFileNotice also consumes it.
        if (! notice.has_value() || notice->kind != PresetsFileNotice::Kind::writeFailed
            || notice->reason != reasonExpected || notice->file != presetsFile())
            failures |= 2;

        // Still failing: one notice for the run, not one per write.
        setRaw (processor, ParamIDs::drive, 0.333f);
        manager.savePreset ("New too");

        // Bit 4: a second failure in the same run must not raise another notice.
        if (manager.takePresetsFileNotice().has_value())
            failures |= 4;

        // Bit 8: 4 read from the file plus the two saves that failed to reach disk.
        if (numUserPresets (manager) != 6 || manager.presets.back().name != "New too")
            failures |= 8;

        // The descriptors are freed before the file is read back, because reading it needs one.
        for (const auto descriptor : taken)
            ::close (descriptor);

        // Bit 16: the failed writes left presets.xml byte for byte and did not move it aside.
        if (bytesOf (presetsFile()) != oldBytes || asideFile().exists())
            failures |= 16;

        // The first write with descriptors free must also carry both saves held back. Bit 32
        // checks that a success raises no notice.
        manager.deletePreset (userIndexOf (manager, "Rhythm", 0));

        if (manager.takePresetsFileNotice().has_value())
            failures |= 32;

        _exit (failures);
    }

    int status = 0;
    ASSERT_EQ (waitpid (child, &status, 0), child);
    ASSERT_TRUE (WIFEXITED (status)) << "the child ended by signal " << WTERMSIG (status);
    const auto failures = WEXITSTATUS (status);
    EXPECT_EQ (failures & 1, 0) << "the descriptors did not run out";
    EXPECT_EQ (failures & 2, 0) << "the failed write was not told, with the file and its reason";
    EXPECT_EQ (failures & 4, 0) << "a second failed write in a row was told again";
    EXPECT_EQ (failures & 8, 0) << "the list lacks the saves";
    EXPECT_EQ (failures & 16, 0) << "the file was changed or moved aside";
    EXPECT_EQ (failures & 32, 0) << "a write that succeeded was told";

    // Rhythm removed, with both saves appended in order.
    EXPECT_TRUE (samePresets (presetsOnDisk(), { band[0], band[2], band[3], saved, savedToo }));
    EXPECT_EQ (presetsFolderFileNames(), juce::StringArray ({ "presets.xml", "presets.xml.lock" }));
}

TEST_F (PresetsFileWriteTest, AFileSpoiledAfterTheInstanceReadItGivesWayToTheInstancesWholeList)
{
    struct Case
    {
        const char* what;
        // Changes presets.xml after the instance has read it. An ASSERT inside returns from the
        // lambda only.
        std::function<void()> spoil;
        // Whether the spoiled bytes must survive as presets.xml.unreadable: yes for content that
        // exists but cannot be parsed, no when the file is empty or gone.
        bool keptAside;
    };

    const Case cases[] = {
        { "cut in half",
          []
          {
              const auto bytes = bytesOf (presetsFile());
              ASSERT_TRUE (presetsFile().replaceWithData (bytes.getData(), bytes.getSize() / 2));
          },
          true },
        { "an unescaped '&' written over it",
          [] { writePresetsFile (R"(<Presets><Preset name="Rock & Roll"/></Presets>)"); }, true },
        { "emptied", [] { writePresetsFile ({}); }, false },
        { "deleted", [] { ASSERT_TRUE (presetsFile().deleteFile()); }, false },
    };

    for (const auto& c : cases)
    {
        PresetsFolderTest::SetUp();
        const auto band = bandPresets();
        writePresetsFile (PresetsFile::toText (band));

        Tarnhowl2Processor processor;
        auto& manager = processor.presetManager;
        ASSERT_EQ (numUserPresets (manager), 4) << c.what;

        c.spoil();
        // The spoiled bytes are taken before the save, as an empty block when the file was
        // deleted, to compare with the set-aside copy.
        const auto spoiled = presetsFile().existsAsFile() ? bytesOf (presetsFile()) : juce::MemoryBlock();
        setRaw (processor, ParamIDs::drive, 0.9f);
        manager.savePreset ("New");

        // Whatever was spoiled, the file must end up holding the instance's whole list, the four
        // read earlier plus New.
        EXPECT_TRUE (samePresets (presetsOnDisk(), { band[0], band[1], band[2], band[3], savedAs ("New", processor) }))
            << c.what;
        EXPECT_FALSE (manager.takePresetsFileNotice().has_value()) << c.what << ": the write succeeded";

        if (c.keptAside)
        {
            EXPECT_EQ (bytesOf (asideFile()), spoiled) << c.what;
            EXPECT_EQ (presetsFolderFileNames(),
                       juce::StringArray ({ "presets.xml", "presets.xml.lock", "presets.xml.unreadable" }))
                << c.what;
        }
        else
        {
            EXPECT_EQ (presetsFolderFileNames(), juce::StringArray ({ "presets.xml", "presets.xml.lock" })) << c.what;
        }
    }
}

TEST_F (PresetsFileWriteTest, AFileThatCannotBeReadAtAWriteIsLeftAsItIsAndTheWriteFails)
{
    struct Case
    {
        const char* what;
        std::function<void()> block, unblock;
        int error;
    };

    const Case cases[] = {
        { "no read permission", [] { ASSERT_EQ (::chmod (presetsFile().getFullPathName().toRawUTF8(), 0), 0); },
          [] { ::chmod (presetsFile().getFullPathName().toRawUTF8(), 0644); }, EACCES },
        { "a folder in its place",
          []
          {
              ASSERT_TRUE (presetsFile().deleteFile());
              // A directory where presets.xml was, so the read fails with EISDIR.
              ASSERT_TRUE (presetsFile().createDirectory().wasOk());
          },
          [] { ASSERT_TRUE (presetsFile().deleteRecursively()); }, EISDIR },
    };

    for (const auto& c : cases)
    {
        PresetsFolderTest::SetUp();
        const auto band = bandPresets();
        writePresetsFile (PresetsFile::toText (band));

        Tarnhowl2Processor processor;
        auto& manager = processor.presetManager;
        ASSERT_EQ (numUserPresets (manager), 4) << c.what;

        c.block();
        setRaw (processor, ParamIDs::drive, 0.9f);

        {
            // Held only across the save, so that only the save runs with the blocked file in the
            // way.
            const testing_helpers::FilePermissionsEnforced asAnyUser;
            manager.savePreset ("New");
        }

        const auto notice = manager.takePresetsFileNotice();
        ASSERT_TRUE (notice.has_value()) << c.what;
        EXPECT_EQ (notice->kind, PresetsFileNotice::Kind::writeFailed) << c.what;
        EXPECT_EQ (notice->reason, juce::String (std::strerror (c.error))) << c.what;
        EXPECT_EQ (userPresetNames (manager), juce::StringArray ({ "Lead", "Rhythm", "Solo", "Crunch", "New" }))
            << c.what;
        // A file that cannot be read is not moved aside; only one that reads but does not parse
        // is.
        EXPECT_FALSE (asideFile().exists()) << c.what;

        c.unblock();

        // Skipped for the folder case, where unblock left no file to compare.
        if (presetsFile().existsAsFile())
        {
            EXPECT_TRUE (samePresets (presetsOnDisk(), band)) << c.what << ": the file as it was";
        }

        // Now the write succeeds and must carry the New preset that the failed write held back.
        manager.deletePreset (userIndexOf (manager, "Solo", 0));

        EXPECT_TRUE (samePresets (presetsOnDisk(), { band[0], band[1], band[3], savedAs ("New", processor) }))
            << c.what;
        EXPECT_FALSE (manager.takePresetsFileNotice().has_value()) << c.what;
        EXPECT_FALSE (asideFile().exists()) << c.what;
    }
}

TEST_F (PresetsFileWriteTest, WhileAnotherHolderKeepsTheLockAWriteWaitsThenLeavesTheFileForTheNextWrite)
{
    struct Case
    {
        const char* what;
        // false destroys the processor instead, and its end must write what the lock held back.
        bool deleteAfterwards; // or end the instance
        std::vector<NamedDrive> expectedFile;
    };

    const Case cases[] = {
        { "the next delete carries the skipped save", true, { { "Second", 0.2f } } },
        { "the end of the instance carries the skipped save", false, { { "First", 0.1f }, { "Second", 0.2f } } },
    };

    for (const auto& c : cases)
    {
        PresetsFolderTest::SetUp();
        // Held by unique_ptr so the end of the instance can be triggered at a chosen point with
        // reset.
        auto processor = std::make_unique<Tarnhowl2Processor>();
        auto& manager = processor->presetManager;
        setRaw (*processor, ParamIDs::drive, 0.1f);
        manager.savePreset ("First");
        // The file as written by the "First" save, to show the locked save left it alone.
        const auto before = bytesOf (presetsFile());

        {
            // Takes the same lock file as the instance, so the instance's write finds the lock
            // busy. The scope ends the hold before the follow-up write.
            const PresetsFileLock otherHolder (PresetsFile (presetsFile()).getLockFile(), 0);
            ASSERT_TRUE (otherHolder.isHeld()) << c.what;

            setRaw (*processor, ParamIDs::drive, 0.2f);
            manager.savePreset ("Second");

            // While locked, the save changes only the in-memory list.
            EXPECT_EQ (bytesOf (presetsFile()), before) << c.what;
            expectPresets (userPresets (manager), { { "First", 0.1f }, { "Second", 0.2f } },
                           juce::String (c.what) + ": the list while locked");
        }

        if (c.deleteAfterwards)
        {
            // Index 9 is the first user preset, "First", so the file must end with Second only.
            manager.deletePreset (9);
            expectPresets (userPresets (manager), { { "Second", 0.2f } }, juce::String (c.what) + ": the list");
        }
        else
        {
            // Destroying the processor must write the list with both presets.
            processor.reset();
        }

        expectPresets (presetsOnDisk(), c.expectedFile, juce::String (c.what) + ": the file");
    }
}

TEST_F (PresetsFileWriteTest, AnUnreadableFileIsKeptAsideOnlyUnderTheLock)
{
    // An unfinished element, which cannot be parsed.
    writePresetsFile ("<Presets><Preset name=\"Theirs\">");
    Tarnhowl2Processor processor;

    {
        const PresetsFileLock otherHolder (PresetsFile (presetsFile()).getLockFile(), 0);
        ASSERT_TRUE (otherHolder.isHeld());
        // While another holder has the lock, this save must neither write nor move the unreadable
        // file aside.
        processor.presetManager.savePreset ("Mine");
        EXPECT_EQ (presetsFolderFileNames(), juce::StringArray ({ "presets.xml", "presets.xml.lock" }));
    }

    // With the lock free, this save sets the old content aside and writes both of this instance's
    // presets.
    processor.presetManager.savePreset ("Mine too");

    EXPECT_EQ (presetsFolder().getChildFile ("presets.xml.unreadable").loadFileAsString(),
               "<Presets><Preset name=\"Theirs\">");
    // A fresh processor reads the file back, showing that the save made under the lock was carried
    // by the later one.
    EXPECT_EQ (userPresetNames (Tarnhowl2Processor().presetManager), juce::StringArray ({ "Mine", "Mine too" }));
}

TEST_F (PresetsFileWriteTest, ANewFileLeftByAWriterThatDiedIsNeitherInTheWayNorTouched)
{
    presetsFolder().createDirectory();
    // A half-written presets_temp.xml like one a dead writer could leave. The save must neither
    // depend on it nor change it.
    const auto leftOver = presetsFolder().getChildFile ("presets_temp.xml");
    ASSERT_TRUE (leftOver.replaceWithText ("<Presets><Preset name=\"Half"));
    Tarnhowl2Processor processor;

    processor.presetManager.savePreset ("Mine");

    EXPECT_EQ (leftOver.loadFileAsString(), "<Presets><Preset name=\"Half");
    EXPECT_EQ (userPresetNames (Tarnhowl2Processor().presetManager), juce::StringArray ("Mine"));
    EXPECT_EQ (presetsFolderFileNames(), juce::StringArray ({ "presets.xml", "presets.xml.lock", "presets_temp.xml" }));
}

TEST_F (PresetsFileWriteTest, AnInstanceWithNothingLeftUnwrittenWritesNothingAtItsEnd)
{
    auto processor = std::make_unique<Tarnhowl2Processor>();
    processor->presetManager.savePreset ("Mine");
    // The file is replaced after the instance's last write, so any write at its end would
    // overwrite this text.
    writePresetsFile ("<Presets/>");

    processor.reset();

    // Nothing was pending, so the processor's end must leave the replaced file as it is.
    EXPECT_EQ (presetsFile().loadFileAsString(), "<Presets/>");
}

//==============================================================================
// Two processes, each the test program itself running one child test, save
// and delete in a loop, own names and shared ones; then each writes its own
// list beside the presets for the parent to compare with the file.
namespace
{
    // Per child: 120 rounds. Own names cycle through 6 and shared names through 4.
    constexpr int kChildIterations = 120;
    constexpr int kOwnNames = 6;
    constexpr int kSharedNames = 4;
    // These variables carry the shared folder and the role, A or B, to each child process.
    const char* const kChildFolderVariable = "TARNHOWL_PRESETS_CHILD_FOLDER";
    const char* const kChildRoleVariable = "TARNHOWL_PRESETS_CHILD_ROLE";
    const char* const kChildTest = "PresetsFileWriteChild.SavesAndDeletesInALoop";

    // Where each child writes its final list for the parent.
    juce::File childListFile (const juce::File& folder, const juce::String& role)
    {
        return folder.getChildFile ("list-" + role + ".xml");
    }

    // Markers that meetOtherChild uses to line up the two children: ready before the loop, done
    // after it.
    juce::File childDoneFile (const juce::File& folder, const juce::String& role)
    {
        return folder.getChildFile ("done-" + role);
    }

    juce::File childReadyFile (const juce::File& folder, const juce::String& role)
    {
        return folder.getChildFile ("ready-" + role);
    }

    // Says that this child has come so far, and waits until the other has too.
    ::testing::AssertionResult meetOtherChild (const juce::File& mine, const juce::File& others)
    {
        if (! mine.create().wasOk())
            return ::testing::AssertionFailure() << "cannot create " << mine.getFullPathName();

        const auto deadline = juce::Time::getMillisecondCounter() + 60000;

        while (! others.exists())
        {
            if (juce::Time::getMillisecondCounter() >= deadline)
                return ::testing::AssertionFailure() << "the other child never came to " << others.getFileName();

            juce::Thread::sleep (5);
        }

        return ::testing::AssertionSuccess();
    }

    // Returns the first preset with the name, or nullptr if none.
    const PresetRecord* findNamed (const std::vector<PresetRecord>& presets, const juce::String& name)
    {
        for (const auto& preset : presets)
            if (preset.name == name)
                return &preset;

        return nullptr;
    }
}

TEST (PresetsFileWriteChild, SavesAndDeletesInALoop)
{
    const auto* folderPath = std::getenv (kChildFolderVariable);
    const auto* rolePath = std::getenv (kChildRoleVariable);

    // Run directly, without the variables set by the parent, this test is skipped.
    if (folderPath == nullptr || rolePath == nullptr)
        GTEST_SKIP() << "runs only as the child of TwoProcessesSavingInALoopLoseNothing";

    const juce::File folder (folderPath);
    const juce::String role (rolePath);
    const auto other = role == "A" ? "B" : "A";
    setenv ("HOME", folderPath, 1);

    Tarnhowl2Processor processor;
    auto& manager = processor.presetManager;
    // Tone differs by role, so an A preset never has exactly the values of a B preset, even under
    // a shared name with the same drive.
    setRaw (processor, ParamIDs::tone, role == "A" ? 0.1f : 0.2f);

    // Both start from the empty file, so that each list holds only what its
    // own process saved.
    ASSERT_TRUE (meetOtherChild (childReadyFile (folder, role), childReadyFile (folder, other)));

    for (int i = 0; i < kChildIterations; ++i)
    {
        // Drive i/1000 stays on the parameter's 0.001 grid and differs per round.
        setRaw (processor, ParamIDs::drive, static_cast<float> (i) / 1000.0f);
        manager.savePreset (role + " " + juce::String (i % kOwnNames));
        manager.savePreset ("Shared " + juce::String (i % kSharedNames));

        // Every fifth round deletes one own name, picked by (i / 5) % 6. For example, i = 4
        // deletes "A 0" and i = 9 deletes "A 1". The index is checked because the name may be
        // absent.
        if (i % 5 == 4)
        {
            const auto index = userIndexOf (manager, role + " " + juce::String ((i / 5) % kOwnNames), 0);

            if (index >= 0)
                manager.deletePreset (index);
        }
    }

    // Once both loops are over, a last write carries whatever a busy lock
    // held back.
    ASSERT_TRUE (meetOtherChild (childDoneFile (folder, role), childDoneFile (folder, other)));
    // After both loops, this write carries any save that a busy lock held back.
    manager.saveToDisk();
    ASSERT_TRUE (childListFile (folder, role).replaceWithText (PresetsFile::toText (userPresets (manager))));
}

TEST_F (PresetsFileWriteTest, TwoProcessesSavingInALoopLoseNothing)
{
    // A folder under the test's home, handed to the children as their HOME.
    const auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("two-processes");
    folder.deleteRecursively();
    ASSERT_TRUE (folder.createDirectory().wasOk());

    const auto program = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName();
    juce::ChildProcess children[2];
    const juce::String roles[] = { "A", "B" };

    // The children inherit the environment as it is when each starts.
    setenv (kChildFolderVariable, folder.getFullPathName().toRawUTF8(), 1);

    for (int i = 0; i < 2; ++i)
    {
        setenv (kChildRoleVariable, roles[i].toRawUTF8(), 1);
        juce::StringArray arguments;
        arguments.add (program);
        arguments.add (juce::String ("--gtest_filter=") + kChildTest);
        // Each child runs this same program, filtered to the one child test.
        ASSERT_TRUE (children[i].start (arguments));
    }

    // Removed so later tests in this process do not see the variables.
    unsetenv (kChildFolderVariable);
    unsetenv (kChildRoleVariable);

    for (int i = 0; i < 2; ++i)
    {
        // The output is kept for the failure messages below.
        const auto output = children[i].readAllProcessOutput();
        ASSERT_TRUE (children[i].waitForProcessToFinish (120000)) << roles[i];
        ASSERT_EQ (children[i].getExitCode(), 0u) << roles[i] << "\n" << output;
        // A skipped test also exits with 0, so the OK line is what shows that the child test
        // actually ran and passed.
        ASSERT_TRUE (output.contains ("[       OK ] " + juce::String (kChildTest))) << roles[i] << "\n" << output;
    }

    const auto onDisk = presetsOnDisk (folder.getChildFile (".config/Kelvara/Tarnhowl2/presets.xml"));
    const auto listA = presetsOnDisk (childListFile (folder, "A"));
    const auto listB = presetsOnDisk (childListFile (folder, "B"));
    const std::vector<PresetRecord>* lists[] = { &listA, &listB };

    // Every preset of each process's list is on disk with its values: its
    // own names once, and each shared name once for each process, since
    // neither process's new preset may replace the other's.
    for (int i = 0; i < 2; ++i)
    {
        for (const auto& preset : *lists[i])
        {
            // A stored preset counts only if both name and exact values match. Because tone
            // differs by role, one process's preset cannot be counted for the other's.
            const auto copies = std::count_if (onDisk.begin(), onDisk.end(),
                                               [&preset] (const PresetRecord& stored) {
                                                   return stored.name == preset.name && stored.values == preset.values;
                                               });
            EXPECT_EQ (copies, 1) << roles[i] << ": " << preset.name;
        }
    }

    // Shared names are saved in every round and never deleted, so both lists must still hold each
    // of them.
    for (int i = 0; i < kSharedNames; ++i)
    {
        const auto name = "Shared " + juce::String (i);
        EXPECT_NE (findNamed (listA, name), nullptr) << name;
        EXPECT_NE (findNamed (listB, name), nullptr) << name;
    }

    // Nothing else.
    EXPECT_EQ (onDisk.size(), listA.size() + listB.size());

    // The folder is removed so a later run starts without the children's files.
    folder.deleteRecursively();
}
