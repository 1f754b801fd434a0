// The preset list: factory presets, applying, saving, deleting and the
// current index.

#include "PresetTestSupport.h"
#include "engine/ParameterIDs.h"

#include <functional>
#include <vector>

using namespace presets_test;

namespace
{
    // One expected factory preset; the three choice parameters are held as integer-valued floats.
    struct FactoryRow
    {
        const char* name;
        const char* category;
        float drive, tone, level;
        float diodeMode, oversampling, bypassMode;
    };

    // Array position equals the preset's index in the manager's list, and index 1 is what a new
    // instance loads.
    const FactoryRow kExpectedFactoryPresets[] = {
        { "Clean Boost", "Vintage", 0.10f, 0.55f, 0.70f, 0, 0, 0 },
        { "Mild Drive", "Vintage", 0.40f, 0.55f, 0.55f, 0, 0, 0 },
        { "Full Brakka", "Vintage", 0.85f, 0.65f, 0.50f, 0, 1, 0 },
        { "Clean Boost", "Modern", 0.12f, 0.60f, 0.65f, 1, 0, 0 },
        { "Mild Drive", "Modern", 0.45f, 0.60f, 0.50f, 1, 0, 0 },
        { "Full Brakka", "Modern", 0.90f, 0.70f, 0.45f, 1, 1, 0 },
        { "Clean Boost", "Open", 0.15f, 0.50f, 0.65f, 2, 0, 0 },
        { "Mild Drive", "Open", 0.50f, 0.55f, 0.55f, 2, 0, 0 },
        { "Full Brakka", "Open", 0.95f, 0.60f, 0.50f, 2, 1, 0 },
    };

    // Parameter values snap to the 0.001 interval, so they match the table
    // to within float rounding.
    constexpr float kTolerance = 1.0e-6f;

    // Continuous values are compared within kTolerance, choice values exactly, since they are
    // whole numbers.
    void expectHoldsRow (Tarnhowl2Processor& processor, const FactoryRow& row)
    {
        EXPECT_NEAR (rawValue (processor, ParamIDs::drive), row.drive, kTolerance) << row.category << " " << row.name;
        EXPECT_NEAR (rawValue (processor, ParamIDs::tone), row.tone, kTolerance) << row.category << " " << row.name;
        EXPECT_NEAR (rawValue (processor, ParamIDs::level), row.level, kTolerance) << row.category << " " << row.name;
        EXPECT_EQ (rawValue (processor, ParamIDs::diodeMode), row.diodeMode) << row.category << " " << row.name;
        EXPECT_EQ (rawValue (processor, ParamIDs::oversampling), row.oversampling) << row.category << " " << row.name;
        EXPECT_EQ (rawValue (processor, ParamIDs::bypassMode), row.bypassMode) << row.category << " " << row.name;
    }

    // Records the order in which parameters change, as the host hears it.
    class HostChangeRecorder final : public juce::AudioProcessorListener
    {
    public:
        void audioProcessorParameterChanged (juce::AudioProcessor* processor, int index, float) override
        {
            // Records the parameter's name (at most 100 characters), so the expected order below
            // uses display names.
            order.add (processor->getParameters()[index]->getName (100));
        }

        // Required by the listener interface; structural changes are not recorded.
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

        juce::StringArray order;
    };

    using PresetManagerTest = PresetsFolderTest;
}

TEST_F (PresetManagerTest, NewInstanceHoldsVintageMildDrive)
{
    Tarnhowl2Processor processor;
    const auto& manager = processor.presetManager;

    EXPECT_EQ (manager.numFactoryPresets, 9);
    EXPECT_EQ (manager.presets.size(), 9u);
    // Index 1 is "Mild Drive" in the "Vintage" category, the second row of the table.
    EXPECT_EQ (manager.currentPreset, 1);
    expectHoldsRow (processor, kExpectedFactoryPresets[1]);
    EXPECT_EQ (rawValue (processor, ParamIDs::bypass), 0.0f);
    EXPECT_TRUE (presetsFolder().isDirectory()) << "the folder is created at construction";
    EXPECT_FALSE (presetsFile().exists()) << "construction writes no file";
}

TEST_F (PresetManagerTest, FactoryPresetsMatchTheTableAndLeaveBypassAlone)
{
    Tarnhowl2Processor processor;
    auto& manager = processor.presetManager;

    // Bypass is set to 1 first and then to 0, so each load must leave either value untouched.
    for (float bypass : { 1.0f, 0.0f })
    {
        setRaw (processor, ParamIDs::bypass, bypass);

        for (int index = 0; index < 9; ++index)
        {
            const auto& row = kExpectedFactoryPresets[index];
            const auto& preset = manager.presets[static_cast<size_t> (index)];

            EXPECT_EQ (preset.name, row.name);
            EXPECT_EQ (preset.category, row.category);
            EXPECT_TRUE (preset.isFactory);
            EXPECT_EQ (preset.values.size(), 6u);
            // A factory preset stores six values and none for bypass, which is why loading it
            // cannot move the footswitch.
            EXPECT_EQ (preset.values.count (ParamIDs::bypass), 0u);

            manager.loadFactoryPreset (index);
            EXPECT_EQ (manager.currentPreset, index);
            expectHoldsRow (processor, row);
            EXPECT_EQ (rawValue (processor, ParamIDs::bypass), bypass);
        }
    }
}

TEST_F (PresetManagerTest, PresetIsAppliedInKeyOrderAndTheHostHearsEachValue)
{
    // The file lists IDs out of alphabetical order; the expected notifications follow ID order
    // (bypassMode, diodeMode, drive, level, oversampling, tone), not file order.
    writePresetsFile (R"(<Presets><Preset name="All six">)"
                      R"(<Param id="tone" value="0.2"/><Param id="oversampling" value="2"/>)"
                      R"(<Param id="level" value="0.9"/><Param id="drive" value="0.7"/>)"
                      R"(<Param id="diodeMode" value="2"/><Param id="bypassMode" value="1"/>)"
                      R"(</Preset></Presets>)");
    Tarnhowl2Processor processor;
    HostChangeRecorder recorder;
    processor.addListener (&recorder);

    // With nine factory presets, index 9 is the first user preset, the one from the file.
    processor.presetManager.loadPreset (9);

    processor.removeListener (&recorder);
    EXPECT_EQ (recorder.order.joinIntoString (","), "Bypass Mode,Diode Mode,Drive,Level,Oversampling,Tone");
}

TEST_F (PresetManagerTest, IndicesOutOfRangeChangeNothing)
{
    struct Case
    {
        const char* what;
        bool factoryOnly;
        int index;
    };

    // The list holds 9 factory presets and one user preset (index 9).
    const Case cases[] = {
        { "loadPreset -1", false, -1 },
        { "loadPreset size", false, 10 },
        { "loadPreset far beyond", false, 1000 },
        { "loadFactoryPreset -1", true, -1 },
        { "loadFactoryPreset 9 (a user preset)", true, 9 },
        { "loadFactoryPreset size", true, 10 },
    };

    for (const auto& c : cases)
    {
        // Re-runs the fixture's setup so each case starts again from the state the fixture
        // prepares.
        PresetsFolderTest::SetUp();
        Tarnhowl2Processor processor;
        auto& manager = processor.presetManager;
        setRaw (processor, ParamIDs::drive, 0.9f);
        // Saving makes "User" index 9, loading factory preset 5 makes it current, and the tone
        // change then makes the live values differ from preset 5; a rejected load must disturb
        // neither.
        manager.savePreset ("User");
        manager.loadFactoryPreset (5);
        setRaw (processor, ParamIDs::tone, 0.123f);
        const auto before = allValues (processor);

        if (c.factoryOnly)
            manager.loadFactoryPreset (c.index);
        else
            manager.loadPreset (c.index);

        EXPECT_EQ (manager.currentPreset, 5) << c.what;
        EXPECT_EQ (allValues (processor), before) << c.what;
    }
}

TEST_F (PresetManagerTest, SaveReplacesOnlyAnExactNameMatch)
{
    struct Case
    {
        const char* what;
        std::vector<const char*> existing;
        const char* saved;
        std::vector<const char*> expectedNames;
        int expectedCurrent;
    };

    // Names match only exactly: case and trailing blanks count and nothing is trimmed. The
    // expected current index is 9 plus the saved preset's position, e.g. "C" after "A" and "B"
    // lands at 11.
    const Case cases[] = {
        { "a new name is appended", { "A", "B" }, "C", { "A", "B", "C" }, 11 },
        { "the same name replaces in place", { "A", "B", "C" }, "B", { "A", "B", "C" }, 10 },
        { "another case adds", { "A", "b" }, "B", { "A", "b", "B" }, 11 },
        { "a trailing blank adds", { "A" }, "A ", { "A", "A " }, 10 },
        { "a factory name adds a user preset", {}, "Clean Boost", { "Clean Boost" }, 9 },
        { "an empty name is a name", { "" }, "", { "" }, 9 },
    };

    for (const auto& c : cases)
    {
        PresetsFolderTest::SetUp();
        Tarnhowl2Processor processor;
        auto& manager = processor.presetManager;

        for (const auto* name : c.existing)
            manager.savePreset (name);

        // These values are set after the existing saves, so only the final save can store them.
        setRaw (processor, ParamIDs::drive, 0.77f);
        setRaw (processor, ParamIDs::diodeMode, 2.0f);
        setRaw (processor, ParamIDs::bypassMode, 1.0f);
        const auto before = allValues (processor);

        manager.savePreset (c.saved);

        juce::StringArray expected;
        for (const auto* name : c.expectedNames)
            expected.add (name);

        EXPECT_EQ (userPresetNames (manager), expected) << c.what;
        EXPECT_EQ (manager.currentPreset, c.expectedCurrent) << c.what;
        EXPECT_EQ (allValues (processor), before) << c.what << ": saving applies nothing";

        // The preset at currentPreset is the one just saved or replaced.
        const auto& saved = manager.presets[static_cast<size_t> (manager.currentPreset)];
        EXPECT_FALSE (saved.isFactory) << c.what;
        EXPECT_TRUE (saved.category.isEmpty()) << c.what;
        EXPECT_EQ (saved.values.size(), 6u) << c.what;
        EXPECT_EQ (saved.values.count (ParamIDs::bypass), 0u) << c.what;

        // Every stored value equals the live value at the moment of saving.
        for (const auto& [id, value] : saved.values)
            EXPECT_EQ (value, before.at (id)) << c.what << " " << id;

        EXPECT_EQ (manager.presets[0].name, "Clean Boost") << c.what;
        // Saving under a factory name leaves factory preset 0 with its drive of 0.10.
        EXPECT_NEAR (manager.presets[0].values.at (ParamIDs::drive), 0.1f, kTolerance)
            << c.what << ": factory untouched";
        // A new processor reads the file at construction, so its user names show what was written.
        EXPECT_EQ (userPresetNames (Tarnhowl2Processor().presetManager), expected)
            << c.what << ": the file holds the list";
    }
}

TEST_F (PresetManagerTest, BypassIsNeverStoredNorChangedByAPreset)
{
    for (float bypassWhenSaved : { 0.0f, 1.0f })
    {
        for (float bypassWhenLoaded : { 0.0f, 1.0f })
        {
            PresetsFolderTest::SetUp();
            Tarnhowl2Processor processor;
            auto& manager = processor.presetManager;

            setRaw (processor, ParamIDs::bypass, bypassWhenSaved);
            manager.savePreset ("Footswitch");
            EXPECT_EQ (manager.presets.back().values.count (ParamIDs::bypass), 0u);
            // The quotes make the search match the ID "bypass" only, so "bypassMode" in the file
            // does not count.
            EXPECT_FALSE (presetsFile().loadFileAsString().contains ("\"bypass\""));

            setRaw (processor, ParamIDs::bypass, bypassWhenLoaded);
            // Index 9 is the "Footswitch" preset just saved.
            manager.loadPreset (9);
            EXPECT_EQ (rawValue (processor, ParamIDs::bypass), bypassWhenLoaded);
        }
    }
}

TEST_F (PresetManagerTest, DeleteOutsideTheUserPresetsChangesNothingAndWritesNothing)
{
    // -1 lies before the list, 0 and 8 are factory presets, and 10 and 11 lie past the single user
    // preset at 9.
    for (int index : { -1, 0, 8, 10, 11 })
    {
        PresetsFolderTest::SetUp();
        Tarnhowl2Processor processor;
        auto& manager = processor.presetManager;
        manager.savePreset ("Kept");
        manager.loadFactoryPreset (3);
        const auto before = allValues (processor);
        // The file is removed first, so any write during deletePreset would recreate it and fail
        // the last check.
        presetsFile().deleteFile();

        manager.deletePreset (index);

        EXPECT_EQ (userPresetNames (manager), juce::StringArray ("Kept")) << index;
        EXPECT_EQ (manager.currentPreset, 3) << index;
        EXPECT_EQ (allValues (processor), before) << index;
        EXPECT_FALSE (presetsFile().exists()) << index << ": nothing written";
    }
}

TEST_F (PresetManagerTest, DeleteMakesTheLastFactoryPresetCurrentWithoutApplyingIt)
{
    struct Case
    {
        std::vector<const char*> existing;
        int deleted;
        std::vector<const char*> expectedNames;
    };

    // The deleted preset is loaded first so it is current; after deletion the current index
    // becomes 8, the last factory preset.
    const Case cases[] = {
        { { "Only" }, 9, {} },
        { { "A", "B", "C" }, 10, { "A", "C" } },
        { { "A", "B", "C" }, 11, { "A", "B" } },
        { { "A", "B", "C" }, 9, { "B", "C" } },
    };

    for (const auto& c : cases)
    {
        PresetsFolderTest::SetUp();
        Tarnhowl2Processor processor;
        auto& manager = processor.presetManager;

        for (const auto* name : c.existing)
            manager.savePreset (name);

        manager.loadPreset (c.deleted);
        // This drive value matches neither the deleted preset nor factory preset 8, so applying
        // preset 8 would show up in allValues.
        setRaw (processor, ParamIDs::drive, 0.321f);
        const auto before = allValues (processor);

        manager.deletePreset (c.deleted);

        juce::StringArray expected;
        for (const auto* name : c.expectedNames)
            expected.add (name);

        EXPECT_EQ (userPresetNames (manager), expected);
        EXPECT_EQ (manager.currentPreset, 8);
        EXPECT_EQ (allValues (processor), before) << "the last factory preset is not applied";
        EXPECT_EQ (userPresetNames (Tarnhowl2Processor().presetManager), expected) << "the file holds the list";
    }
}

TEST_F (PresetManagerTest, AUserPresetChangesOnlyTheParametersItNames)
{
    struct Case
    {
        const char* what;
        const char* params;
        std::map<juce::String, float> changed;
    };

    // Unknown or differently-cased IDs and a Param without an id match no parameter; a bypass
    // entry written into the file is applied, although saving never writes one; values are limited
    // by the parameter's range, so drive 7 becomes 1 and oversampling -3 becomes 0.
    const Case cases[] = {
        { "one known ID", R"(<Param id="drive" value="0.9"/>)", { { ParamIDs::drive, 0.9f } } },
        { "an unknown ID is skipped",
          R"(<Param id="volume" value="0.3"/><Param id="level" value="0.2"/>)",
          { { ParamIDs::level, 0.2f } } },
        { "a missing ID is the empty ID",
          R"(<Param value="0.3"/><Param id="tone" value="0.1"/>)",
          { { ParamIDs::tone, 0.1f } } },
        { "an ID differing in case is unknown", R"(<Param id="Drive" value="0.9"/>)", {} },
        { "a bypass entry in the file is applied like any ID",
          R"(<Param id="bypass" value="1"/>)",
          { { ParamIDs::bypass, 1.0f } } },
        { "values are limited by the parameter",
          R"(<Param id="drive" value="7"/><Param id="oversampling" value="-3"/>)",
          { { ParamIDs::drive, 1.0f }, { ParamIDs::oversampling, 0.0f } } },
        { "no values", "", {} },
    };

    for (const auto& c : cases)
    {
        PresetsFolderTest::SetUp();
        writePresetsFile (juce::String ("<Presets><Preset name=\"P\">") + c.params + "</Preset></Presets>");
        Tarnhowl2Processor processor;
        // Oversampling starts at 2, so limiting -3 to 0 shows as a change.
        setRaw (processor, ParamIDs::oversampling, 2.0f);
        auto expected = allValues (processor);

        // Expected values start as the live ones and are replaced only for the IDs the preset
        // names.
        for (const auto& [id, value] : c.changed)
            expected[id] = value;

        processor.presetManager.loadPreset (9);

        EXPECT_EQ (processor.presetManager.currentPreset, 9) << c.what;

        // ParamIDs::all includes bypass, which the bypass case relies on.
        for (const auto* id : ParamIDs::all)
            EXPECT_NEAR (rawValue (processor, id), expected[id], kTolerance) << c.what << " " << id;
    }
}

TEST_F (PresetManagerTest, TwoInstancesKeepTheirOwnLists)
{
    Tarnhowl2Processor first, second;
    // Both instances use the fixture's presets folder, yet each reports only its own save,
    // whatever the other wrote to the shared file.
    first.presetManager.savePreset ("First");
    second.presetManager.savePreset ("Second");

    EXPECT_EQ (userPresetNames (first.presetManager), juce::StringArray ("First"));
    EXPECT_EQ (userPresetNames (second.presetManager), juce::StringArray ("Second"));
    EXPECT_EQ (first.presetManager.currentPreset, 9);
    EXPECT_EQ (second.presetManager.currentPreset, 9);
}

TEST_F (PresetManagerTest, ThePresetIsDirtyExactlyWhileAStoredValueDiffersFromTheParameter)
{
    // In file order these become indices 9, 10 and 11. The first preset's drive 0.2504 and
    // diodeMode 1.4 are not on the parameters' steps.
    writePresetsFile (
        R"(<Presets>)"
        R"(<Preset name="Off the steps"><Param id="drive" value="0.2504"/><Param id="tone" value="0.3"/>)"
        R"(<Param id="level" value="0.75"/><Param id="diodeMode" value="1.4"/></Preset>)"
        R"(<Preset name="Drive only"><Param id="drive" value="0.9"/></Preset>)"
        R"(<Preset name="With bypass"><Param id="drive" value="0.3"/><Param id="bypass" value="1"/></Preset>)"
        R"(</Presets>)");
    Tarnhowl2Processor processor;
    auto& manager = processor.presetManager;

    struct Step
    {
        const char* what;
        std::function<void()> act;
        bool dirty;
    };

    // Traced from Vintage Mild Drive (drive 0.40): 0.7 is dirty and 0.4 is clean again. Bypass is
    // never compared. Tone 0.5502 snaps to the stored 0.55. The off-step preset counts as clean
    // once its values are snapped. An unstored tone does not count, but drive 0.8 against the
    // stored 0.9 does. Deleting index 11 makes Open Full Brakka (index 8) current without applying
    // it, so the live values differ from it.
    const Step steps[] = {
        { "a new instance", [] {}, false },
        { "drive turned", [&] { setRaw (processor, ParamIDs::drive, 0.7f); }, true },
        { "drive turned back", [&] { setRaw (processor, ParamIDs::drive, 0.4f); }, false },
        { "bypassed", [&] { setRaw (processor, ParamIDs::bypass, 1.0f); }, false },
        { "a tone that snaps to the stored one", [&] { setRaw (processor, ParamIDs::tone, 0.5502f); }, false },
        { "the host's program", [&] { processor.setCurrentProgram (5); }, false },
        { "the voice switched", [&] { setRaw (processor, ParamIDs::diodeMode, 2.0f); }, true },
        { "a preset stored off the steps", [&] { manager.loadPreset (9); }, false },
        { "a preset that stores drive only", [&] { manager.loadPreset (10); }, false },
        { "a value it does not store", [&] { setRaw (processor, ParamIDs::tone, 0.1f); }, false },
        { "the value it stores", [&] { setRaw (processor, ParamIDs::drive, 0.8f); }, true },
        { "saved under its name", [&] { manager.savePreset ("Drive only"); }, false },
        { "a preset that stores bypass", [&] { manager.loadPreset (11); }, false },
        { "the footswitch", [&] { setRaw (processor, ParamIDs::bypass, 0.0f); }, false },
        { "deleted: Full Brakka of Open is named, its values do not play", [&] { manager.deletePreset (11); }, true },
        { "saved anew", [&] { manager.savePreset ("New"); }, false },
    };

    for (const auto& step : steps)
    {
        step.act();
        EXPECT_EQ (manager.isPresetDirty(), step.dirty) << step.what;
        // The in-progress flag must never be left set once a call returns.
        EXPECT_FALSE (manager.isPresetChangeInProgress()) << step.what;
    }
}

TEST_F (PresetManagerTest, ASelectionStaysOnlyWhileTheCurrentPresetAndTheListStay)
{
    Tarnhowl2Processor processor;
    auto& manager = processor.presetManager;
    manager.savePreset ("A");
    manager.savePreset ("B");
    juce::MemoryBlock session;
    processor.getStateInformation (session);

    struct Step
    {
        const char* what;
        std::function<void()> act;
        bool stays;
    };

    // Starting with "B" at index 10 current: turning a parameter or restoring the saved session
    // keeps the selection. Every load, program change, save or delete drops it, even reloading the
    // same index or saving in place. Program 9 is treated as out of range and ignored, although
    // user presets sit at list indices 9 and 10.
    const Step steps[] = {
        { "a parameter turned", [&] { setRaw (processor, ParamIDs::drive, 0.7f); }, true },
        { "a restored session",
          [&] { processor.setStateInformation (session.getData(), static_cast<int> (session.getSize())); }, true },
        { "the same preset loaded again", [&] { manager.loadPreset (10); }, false },
        { "the host's program", [&] { processor.setCurrentProgram (3); }, false },
        { "a step", [&] { manager.loadPreset (9); }, false },
        { "a save under another name", [&] { manager.savePreset ("C"); }, false },
        { "a save under its own name", [&] { manager.savePreset ("C"); }, false },
        { "a delete", [&] { manager.deletePreset (9); }, false },
        { "a program out of range", [&] { processor.setCurrentProgram (9); }, true },
    };

    for (const auto& step : steps)
    {
        const auto before = manager.getSelection();
        step.act();
        EXPECT_EQ (manager.isStillSelected (before), step.stays) << step.what;
        // The selection's index always mirrors currentPreset.
        EXPECT_EQ (manager.getSelection().index, manager.currentPreset.load()) << step.what;
    }
}

TEST_F (PresetManagerTest, OverwriteAndDeleteActOnThePresetAtTheIndexNotTheFirstOfItsName)
{
    enum class Action
    {
        overwrite,
        remove
    };

    struct NamedDrive
    {
        const char* name;
        float drive;
    };

    struct Case
    {
        const char* what;
        std::vector<NamedDrive> file;
        Action action;
        int index;
        std::vector<NamedDrive> expected; // in the list and on disk
        int expectedCurrent;
    };

    const auto overwrite = Action::overwrite;
    const auto remove = Action::remove;
    // twoDups differ in drive so the affected position is visible; twoAlike holds identical
    // presets at 9 and 11, so only the index can pick one.
    const std::vector<NamedDrive> twoDups { { "Dup", 0.1f }, { "Dup", 0.2f } };
    const std::vector<NamedDrive> twoAlike { { "Dup", 0.5f }, { "Mid", 0.3f }, { "Dup", 0.5f } };

    // Overwriting stores the live drive of 0.9 at that index and makes it current. Deleting makes
    // 8 current. Factory or out-of-range indices leave the list alone and keep the new instance's
    // current index of 1.
    const Case cases[] = {
        { "overwriting the second of two of a name", twoDups, overwrite, 10, { { "Dup", 0.1f }, { "Dup", 0.9f } }, 10 },
        { "overwriting the first of two of a name", twoDups, overwrite, 9, { { "Dup", 0.9f }, { "Dup", 0.2f } }, 9 },
        { "overwriting the second of two alike",
          twoAlike,
          overwrite,
          11,
          { { "Dup", 0.5f }, { "Mid", 0.3f }, { "Dup", 0.9f } },
          11 },
        { "overwriting the first of two alike",
          twoAlike,
          overwrite,
          9,
          { { "Dup", 0.9f }, { "Mid", 0.3f }, { "Dup", 0.5f } },
          9 },
        { "deleting the second of two alike", twoAlike, remove, 11, { { "Dup", 0.5f }, { "Mid", 0.3f } }, 8 },
        { "deleting the first of two alike", twoAlike, remove, 9, { { "Mid", 0.3f }, { "Dup", 0.5f } }, 8 },
        { "overwriting a factory preset does nothing", twoDups, overwrite, 8, twoDups, 1 },
        { "overwriting past the end does nothing", twoDups, overwrite, 11, twoDups, 1 },
        { "overwriting before the start does nothing", twoDups, overwrite, -1, twoDups, 1 },
    };

    for (const auto& c : cases)
    {
        PresetsFolderTest::SetUp();
        std::vector<PresetRecord> initial;

        for (const auto& preset : c.file)
        {
            PresetRecord record;
            record.name = preset.name;
            record.values[ParamIDs::drive] = preset.drive;
            initial.push_back (record);
        }

        // The file is written before construction, so the manager loads these presets as indices 9
        // onward.
        writePresetsFile (PresetsFile::toText (initial));
        const auto bytesBefore = presetsFile().loadFileAsString();

        Tarnhowl2Processor processor;
        auto& manager = processor.presetManager;
        setRaw (processor, ParamIDs::drive, 0.9f);

        if (c.action == Action::overwrite)
            manager.overwritePreset (c.index);
        else
            manager.deletePreset (c.index);

        // Only the user part of the list, from numFactoryPresets on, is compared with the file.
        const std::vector<PresetRecord> inList (manager.presets.begin() + manager.numFactoryPresets,
                                                manager.presets.end());
        const auto onDisk = presetsOnDisk();
        EXPECT_EQ (manager.currentPreset, c.expectedCurrent) << c.what;

        for (const auto* presets : { &inList, &onDisk })
        {
            const auto where = juce::String (c.what) + (presets == &inList ? ": in the list" : ": on disk");
            ASSERT_EQ (presets->size(), c.expected.size()) << where;

            for (size_t i = 0; i < c.expected.size(); ++i)
            {
                EXPECT_EQ ((*presets)[i].name, juce::String (c.expected[i].name)) << where << ", preset " << i;
                EXPECT_NEAR ((*presets)[i].values.at (ParamIDs::drive), c.expected[i].drive, kTolerance)
                    << where << ", preset " << i;
            }
        }

        // Only the no-op cases pass here: a delete shrinks the list and a successful overwrite
        // makes a user index current, so both are excluded from the byte check.
        if (c.expected.size() == c.file.size() && c.expectedCurrent < manager.numFactoryPresets)
        {
            EXPECT_EQ (presetsFile().loadFileAsString(), bytesBefore) << c.what << ": nothing written";
        }
    }
}
