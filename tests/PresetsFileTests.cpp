// presets.xml: its place, its exact text, the reader's rules, keeping an
// unreadable file aside, and what the player is told about such a file.

#include "PresetTestSupport.h"
#include "engine/ParameterIDs.h"

#include "engine/PresetsFile.h"
#include "engine/PresetsFileText.h"
#include "helpers/FilePermissionsEnforced.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

using namespace presets_test;

namespace
{
    using PresetsFileTest = PresetsFolderTest;

    uint32_t bitsOf (float value)
    {
        uint32_t bits = 0;
        std::memcpy (&bits, &value, sizeof (bits));
        return bits;
    }

    juce::File asideFile (const juce::String& suffix = {})
    {
        return presetsFolder().getChildFile ("presets.xml.unreadable" + suffix);
    }

    void setValues (Tarnhowl2Processor& processor, const std::map<juce::String, float>& values)
    {
        for (const auto& [id, value] : values)
            setRaw (processor, id, value);
    }

    const std::map<juce::String, float> kCrunchValues {
        { ParamIDs::drive, 0.4f },     { ParamIDs::tone, 0.5f },         { ParamIDs::level, 1.0f },
        { ParamIDs::diodeMode, 2.0f }, { ParamIDs::oversampling, 1.0f }, { ParamIDs::bypassMode, 1.0f }
    };
    const std::map<juce::String, float> kLeadValues {
        { ParamIDs::drive, 0.5f },     { ParamIDs::tone, 0.0f },         { ParamIDs::level, 0.25f },
        { ParamIDs::diodeMode, 0.0f }, { ParamIDs::oversampling, 2.0f }, { ParamIDs::bypassMode, 0.0f }
    };
    const juce::String kCrunchName = juce::CharPointer_UTF8 ("Crunch & \"Co\" <1> ^\xc3\xa9");
}

TEST_F (PresetsFileTest, LivesUnderTheUsersConfigFolder)
{
    const auto home = juce::File (juce::SystemStats::getEnvironmentVariable ("HOME", {}));
    Tarnhowl2Processor processor;

    EXPECT_EQ (processor.presetManager.getPresetsFile(), home.getChildFile (".config/Kelvara/Tarnhowl2/presets.xml"));
    EXPECT_TRUE (home.getChildFile (".config/Kelvara/Tarnhowl2").isDirectory());
}

TEST_F (PresetsFileTest, WritesTheExactTextAndReadsItBackBitForBit)
{
    {
        Tarnhowl2Processor processor;
        setValues (processor, kCrunchValues);
        processor.presetManager.savePreset (kCrunchName);
        setValues (processor, kLeadValues);
        processor.presetManager.savePreset ("Lead");
    }

    EXPECT_EQ (bytesOf (presetsFile()), bytesOf (testData ("presets/two-presets.xml")))
        << presetsFile().loadFileAsString();

    Tarnhowl2Processor reader;
    const auto& presets = reader.presetManager.presets;
    ASSERT_EQ (presets.size(), 11u);

    Tarnhowl2Processor reference;
    const std::pair<juce::String, const std::map<juce::String, float>*> expected[] = { { kCrunchName, &kCrunchValues },
                                                                                       { "Lead", &kLeadValues } };

    for (size_t i = 0; i < 2; ++i)
    {
        const auto& preset = presets[9 + i];
        EXPECT_EQ (preset.name, expected[i].first);
        EXPECT_TRUE (preset.category.isEmpty());
        EXPECT_FALSE (preset.isFactory);

        // The values that were saved are the parameters' own snapped values.
        setValues (reference, *expected[i].second);
        ASSERT_EQ (preset.values.size(), 6u);

        for (const auto& [id, value] : preset.values)
            EXPECT_EQ (bitsOf (value), bitsOf (rawValue (reference, id))) << id;
    }
}

TEST_F (PresetsFileTest, DeletingTheLastUserPresetLeavesAnEmptyRoot)
{
    Tarnhowl2Processor processor;
    processor.presetManager.savePreset ("Gone");
    processor.presetManager.deletePreset (9);

    EXPECT_EQ (bytesOf (presetsFile()), bytesOf (testData ("presets/no-presets.xml")));
}

TEST_F (PresetsFileTest, ReaderFollowsItsRules)
{
    const auto inf = std::numeric_limits<float>::infinity();

    struct Case
    {
        const char* what;
        const char* text;
        std::vector<std::pair<const char*, std::map<juce::String, float>>> expected;
    };

    const Case cases[] = {
        { "no name, an empty name",
          R"(<Presets><Preset><Param id="drive" value="0.5"/></Preset></Presets>)",
          { { "", { { ParamIDs::drive, 0.5f } } } } },
        { "no value reads as 0",
          R"(<Presets><Preset name="A"><Param id="drive"/></Preset></Presets>)",
          { { "A", { { ParamIDs::drive, 0.0f } } } } },
        { "no id, the empty ID",
          R"(<Presets><Preset name="A"><Param value="0.3"/></Preset></Presets>)",
          { { "A", { { "", 0.3f } } } } },
        { "repeated names both load in order",
          R"(<Presets><Preset name="X"/><Preset name="Y"/><Preset name="X"/></Presets>)",
          { { "X", {} }, { "Y", {} }, { "X", {} } } },
        { "a repeated ID keeps the later value",
          R"(<Presets><Preset name="A"><Param id="tone" value="0.1"/><Param id="tone" value="0.2"/></Preset></Presets>)",
          { { "A", { { ParamIDs::tone, 0.2f } } } } },
        { "exponent notation and long decimals",
          R"(<Presets><Preset name="A"><Param id="drive" value="4.0e-1"/><Param id="tone" value="0.400000005960464477539062500000001"/><Param id="level" value="  2.5E+0"/></Preset></Presets>)",
          { { "A", { { ParamIDs::drive, 0.4f }, { ParamIDs::tone, 0.4f }, { ParamIDs::level, 2.5f } } } } },
        { "any ID and any value",
          R"(<Presets><Preset name="A" colour="red"><Param id="volume" value="-12" unit="dB"/><Param id="level" value="inf"/></Preset></Presets>)",
          { { "A", { { "volume", -12.0f }, { ParamIDs::level, inf } } } } },
        { "exponents beyond any float",
          R"(<Presets><Preset name="A"><Param id="drive" value="1e99999999999"/><Param id="tone" value="-2E-000000000000000000000001234567890123"/><Param id="level" value="3e+0000000000001"/></Preset></Presets>)",
          { { "A", { { ParamIDs::drive, inf }, { ParamIDs::tone, -0.0f }, { ParamIDs::level, 30.0f } } } } },
        { "text that is not a number reads as 0",
          R"(<Presets><Preset name="A"><Param id="drive" value="loud"/><Param id="tone" value="nan"/></Preset></Presets>)",
          { { "A", { { ParamIDs::drive, 0.0f }, { ParamIDs::tone, 0.0f } } } } },
        { "foreign elements, comments and text are skipped",
          R"(<Presets><!-- mine --><Bank name="B"/>stray text<preset name="lower"/><Preset name="A"><param id="drive" value="1"/><Extra/><Param id="tone" value="0.5"/><Preset name="nested"/></Preset></Presets>)",
          { { "A", { { ParamIDs::tone, 0.5f } } } } },
        { "entities and character references",
          R"(<Presets><Preset name="a &amp; b &#233;&#x41;"/></Presets>)",
          { { "a & b \xc3\xa9"
              "A",
              {} } } },
        { "an empty root", "<Presets/>", {} },
        { "white space and comments around the root",
          "\r\n <!-- before --> \t<Presets><Preset name=\"A\"/></Presets>\r\n<!-- after --><!----> \r\n",
          { { "A", {} } } },
        { "processing instructions before the root",
          R"(<?xml version="1.0"?><?style sheet?><Presets><Preset name="A"/></Presets>)",
          { { "A", {} } } },
        { "a processing instruction inside the root loads nothing",
          R"(<Presets><?pi?>text<Preset name="A"/></Presets>)",
          {} },
        { "a character reference cut off by the end loads nothing", R"(<Presets><Preset name="A"/>&#x4)", {} },
        { "a DOCTYPE loads nothing",
          R"(<!DOCTYPE Presets [<!ENTITY a "b">]><Presets><Preset name="&a;"/></Presets>)",
          {} },
        { "a DOCTYPE in any case loads nothing",
          R"(<!doctype presets><!-- <!DocType --><Presets><Preset name="A"/></Presets>)",
          {} },
        { "a lower-case root loads nothing", R"(<presets><Preset name="A"/></presets>)", {} },
        { "another root loads nothing", R"(<Settings><Preset name="A"/></Settings>)", {} },
        { "text that does not parse loads nothing", R"(<Presets><Preset name="A">)", {} },
    };

    for (const auto& c : cases)
    {
        PresetsFolderTest::SetUp();
        writePresetsFile (juce::CharPointer_UTF8 (c.text));
        Tarnhowl2Processor processor;
        const auto& presets = processor.presetManager.presets;

        ASSERT_EQ (presets.size(), 9 + c.expected.size()) << c.what;

        for (size_t i = 0; i < c.expected.size(); ++i)
        {
            const auto& preset = presets[9 + i];
            EXPECT_EQ (preset.name, juce::String (juce::CharPointer_UTF8 (c.expected[i].first))) << c.what;
            EXPECT_TRUE (preset.category.isEmpty()) << c.what;
            EXPECT_FALSE (preset.isFactory) << c.what;
            EXPECT_EQ (preset.values, c.expected[i].second) << c.what;
        }

        EXPECT_EQ (processor.presetManager.currentPreset, 1) << c.what;
    }
}

TEST_F (PresetsFileTest, ASaveReplacesTheFirstOfRepeatedNamesAndDropsForeignElements)
{
    writePresetsFile (R"(<Presets><Preset name="X"><Param id="drive" value="0.1"/></Preset><!-- note -->)"
                      R"(<Bank/><Preset name="X"><Param id="drive" value="0.2"/></Preset></Presets>)");
    Tarnhowl2Processor processor;
    setRaw (processor, ParamIDs::drive, 0.9f);

    processor.presetManager.savePreset ("X");

    const auto& presets = processor.presetManager.presets;
    ASSERT_EQ (presets.size(), 11u);
    EXPECT_EQ (processor.presetManager.currentPreset, 9);
    EXPECT_FLOAT_EQ (presets[9].values.at (ParamIDs::drive), 0.9f);
    EXPECT_FLOAT_EQ (presets[10].values.at (ParamIDs::drive), 0.2f);

    const auto text = presetsFile().loadFileAsString();
    EXPECT_FALSE (text.contains ("note"));
    EXPECT_FALSE (text.contains ("Bank"));
    EXPECT_EQ (Tarnhowl2Processor().presetManager.presets.size(), 11u);
}

TEST_F (PresetsFileTest, AnEntryWithoutIdIsWrittenBackWithAnEmptyId)
{
    writePresetsFile (R"(<Presets><Preset name="A"><Param value="0.3"/></Preset></Presets>)");
    Tarnhowl2Processor processor;
    processor.presetManager.savePreset ("B");

    EXPECT_TRUE (presetsFile().loadFileAsString().contains ("<Param id=\"\" value=\"0.300000011920929\"/>"))
        << presetsFile().loadFileAsString();
}

TEST_F (PresetsFileTest, AnUnreadableFileIsKeptAsideBeforeTheFirstWrite)
{
    struct Case
    {
        const char* what;
        juce::MemoryBlock content;
    };

    const char binary[] = { '\x00', '\x01', '\xff', '<', '\xfe', '\x00', 'P' };

    const Case cases[] = {
        { "not XML", juce::MemoryBlock ("just text", 9) },
        { "a lower-case root", juce::MemoryBlock ("<presets><Preset name=\"A\"/></presets>", 37) },
        { "another root", juce::MemoryBlock ("<Settings/>", 11) },
        { "cut off", juce::MemoryBlock ("<Presets><Preset name=\"A\">", 26) },
        { "binary", juce::MemoryBlock (binary, sizeof (binary)) },
        { "a Latin-1 name", juce::MemoryBlock ("<Presets><Preset name=\"Caf\xe9\"/></Presets>", 40) },
        { "elements nested too deep", asBlock ("<Presets>" + deepNesting (200000) + "</Presets>") },
        { "one unescaped '&'", asBlock (R"(<Presets><Preset name="Rock & Roll"/></Presets>)") },
        { "cut off inside a value",
          asBlock ("<?xml version=\"1.0\"?>\r\n<Presets>\r\n  <Preset name=\"A\">\r\n    <Pa") },
    };

    for (const auto& c : cases)
    {
        PresetsFolderTest::SetUp();
        presetsFolder().createDirectory();
        ASSERT_TRUE (presetsFile().replaceWithData (c.content.getData(), c.content.getSize())) << c.what;

        Tarnhowl2Processor processor;
        EXPECT_EQ (numUserPresets (processor.presetManager), 0) << c.what;
        EXPECT_EQ (bytesOf (presetsFile()), c.content) << c.what << ": reading changes nothing";
        EXPECT_FALSE (asideFile().exists()) << c.what;

        processor.presetManager.savePreset ("New");

        EXPECT_EQ (bytesOf (asideFile()), c.content) << c.what;
        EXPECT_EQ (userPresetNames (Tarnhowl2Processor().presetManager), juce::StringArray ("New")) << c.what;
        EXPECT_EQ (presetsFolderFileNames(),
                   juce::StringArray ({ "presets.xml", "presets.xml.lock", "presets.xml.unreadable" }))
            << c.what;
    }
}

TEST_F (PresetsFileTest, TextAfterTheRootShowsThePresetsAndIsKeptAsideBeforeTheFirstWrite)
{
    struct Case
    {
        const char* what;
        std::string after; // what follows "<Presets>...</Presets>", ending the file
        bool lastCharacterCut = false; // the root's own last ">" missing instead
    };

    const Case cases[] = {
        { "a stray character", "x" },
        { "an element", R"(<Preset name="x"/>)" },
        { "a second root", "  <Presets/>" },
        { "text on the next line", "\r\nmore" },
        { "a reference", "&amp;" },
        { "a stray end tag", "</Presets>" },
        { "a CDATA section", "<![CDATA[x]]>" },
        { "a comment left open", "<!-- open" },
        { "the root's last '>' missing", "", true },
    };

    const std::string root = R"(<Presets><Preset name="A"><Param id="drive" value="0.25"/></Preset>)"
                             R"(<Preset name="B"><Param id="tone" value="0.75"/></Preset></Presets>)";
    const std::vector<std::pair<juce::String, std::map<juce::String, float>>> rootPresets {
        { "A", { { ParamIDs::drive, 0.25f } } }, { "B", { { ParamIDs::tone, 0.75f } } }
    };

    for (const auto& c : cases)
    {
        PresetsFolderTest::SetUp();
        const auto content = asBlock (c.lastCharacterCut ? root.substr (0, root.size() - 1) : root + c.after);
        presetsFolder().createDirectory();
        ASSERT_TRUE (presetsFile().replaceWithData (content.getData(), content.getSize())) << c.what;

        Tarnhowl2Processor processor;
        auto& manager = processor.presetManager;
        ASSERT_EQ (numUserPresets (manager), 2) << c.what;

        for (size_t i = 0; i < rootPresets.size(); ++i)
        {
            EXPECT_EQ (manager.presets[9 + i].name, rootPresets[i].first) << c.what;
            EXPECT_EQ (manager.presets[9 + i].values, rootPresets[i].second) << c.what;
        }

        EXPECT_EQ (bytesOf (presetsFile()), content) << c.what << ": reading changes nothing";
        EXPECT_FALSE (manager.takePresetsFileNotice().has_value()) << c.what << ": the presets are all shown";

        setRaw (processor, ParamIDs::drive, 0.5f);
        manager.savePreset ("New");

        EXPECT_EQ (bytesOf (asideFile()), content) << c.what;
        const auto onDisk = presetsOnDisk();
        ASSERT_EQ (onDisk.size(), 3u) << c.what;

        for (size_t i = 0; i < rootPresets.size(); ++i)
        {
            EXPECT_EQ (onDisk[i].name, rootPresets[i].first) << c.what;
            EXPECT_EQ (onDisk[i].values, rootPresets[i].second) << c.what;
        }

        EXPECT_EQ (onDisk[2].name, "New") << c.what;
        EXPECT_EQ (onDisk[2].values, manager.presets.back().values) << c.what;
        EXPECT_EQ (presetsFolderFileNames(),
                   juce::StringArray ({ "presets.xml", "presets.xml.lock", "presets.xml.unreadable" }))
            << c.what;

        // The file is whole now: the next write keeps no other copy.
        manager.deletePreset (11);
        EXPECT_EQ (presetsFolderFileNames(),
                   juce::StringArray ({ "presets.xml", "presets.xml.lock", "presets.xml.unreadable" }))
            << c.what;
        EXPECT_EQ (presetsOnDisk().size(), 2u) << c.what;
    }
}

TEST_F (PresetsFileTest, AFileThatCouldNotBeReadAtTheStartIsToldOnceWithWhereItIsKept)
{
    struct Case
    {
        const char* what;
        std::function<void()> prepare;
        bool told;
        juce::String keptAs; // file name, when kept aside
        int error = 0; // the reason told, when it could not be opened
    };

    const auto write = [] (const char* text) { return [text] { writePresetsFile (text); }; };

    const Case cases[] = {
        { "no file", [] {}, false, {} },
        { "an empty file", write (""), false, {} },
        { "a whole file", write (R"(<Presets><Preset name="A"/></Presets>)"), false, {} },
        { "text after the root", write (R"(<Presets><Preset name="A"/></Presets>x)"), false, {} },
        { "one unescaped '&'", write (R"(<Presets><Preset name="Rock & Roll"/></Presets>)"), true,
          "presets.xml.unreadable" },
        { "cut off, with a kept copy beside it",
          []
          {
              writePresetsFile (R"(<Presets><Preset name="A">)");
              ASSERT_TRUE (asideFile().replaceWithText ("older"));
          },
          true, "presets.xml.unreadable.2" },
        { "no read permission",
          []
          {
              writePresetsFile (R"(<Presets><Preset name="A"/></Presets>)");
              ASSERT_EQ (::chmod (presetsFile().getFullPathName().toRawUTF8(), 0), 0);
          },
          true,
          {},
          EACCES },
        { "a folder in its place", [] { ASSERT_TRUE (presetsFile().createDirectory().wasOk()); }, true, {}, EISDIR },
    };

    for (const auto& c : cases)
    {
        PresetsFolderTest::SetUp();
        presetsFolder().createDirectory();
        c.prepare();

        std::unique_ptr<Tarnhowl2Processor> processor;

        {
            const testing_helpers::FilePermissionsEnforced asAnyUser;
            processor = std::make_unique<Tarnhowl2Processor>();
        }

        auto& manager = processor->presetManager;
        const auto notice = manager.takePresetsFileNotice();
        ASSERT_EQ (notice.has_value(), c.told) << c.what;
        EXPECT_FALSE (manager.takePresetsFileNotice().has_value()) << c.what << ": told twice";

        if (! c.told)
            continue;

        EXPECT_EQ (notice->kind, PresetsFileNotice::Kind::unreadableAtStart) << c.what;
        EXPECT_EQ (notice->file, presetsFile()) << c.what;
        EXPECT_FALSE (notice->kept) << c.what;
        EXPECT_EQ (notice->keptAs, c.keptAs.isEmpty() ? juce::File() : presetsFolder().getChildFile (c.keptAs))
            << c.what;
        EXPECT_EQ (notice->reason, c.error == 0 ? juce::String() : juce::String (std::strerror (c.error))) << c.what;
        EXPECT_EQ (numUserPresets (manager), 0) << c.what;

        ::chmod (presetsFile().getFullPathName().toRawUTF8(), 0644);
    }
}

TEST_F (PresetsFileTest, AnUnreadableFileKeptAsideBeforeTheNoticeIsToldWhereItWasKept)
{
    writePresetsFile (R"(<Presets><Preset name="Rock & Roll"/></Presets>)");
    Tarnhowl2Processor processor;
    auto& manager = processor.presetManager;

    manager.savePreset ("New");

    const auto notice = manager.takePresetsFileNotice();
    ASSERT_TRUE (notice.has_value());
    EXPECT_EQ (notice->kind, PresetsFileNotice::Kind::unreadableAtStart);
    EXPECT_TRUE (notice->kept);
    EXPECT_EQ (notice->keptAs, asideFile());
    EXPECT_EQ (asideFile().loadFileAsString(), R"(<Presets><Preset name="Rock & Roll"/></Presets>)");
}

TEST_F (PresetsFileTest, ReadsUtf16AndByteOrderMarkedFiles)
{
    const juce::String text = juce::CharPointer_UTF8 ("<Presets><Preset name=\"Caf\xc3\xa9\"/></Presets>");

    for (const bool utf16 : { false, true })
    {
        PresetsFolderTest::SetUp();
        presetsFolder().createDirectory();
        ASSERT_TRUE (presetsFile().replaceWithText (text, utf16, true, nullptr));

        Tarnhowl2Processor processor;
        EXPECT_EQ (userPresetNames (processor.presetManager),
                   juce::StringArray (
                       text.fromFirstOccurrenceOf ("\"", false, false).upToFirstOccurrenceOf ("\"", false, false)))
            << (utf16 ? "UTF-16" : "UTF-8 with a byte order mark");
    }
}

TEST_F (PresetsFileTest, KeptFilesAreNumberedAndNeverOverwritten)
{
    presetsFolder().createDirectory();
    ASSERT_TRUE (asideFile().replaceWithText ("first"));
    ASSERT_TRUE (asideFile (".2").replaceWithText ("second"));
    writePresetsFile ("third");

    Tarnhowl2Processor processor;
    processor.presetManager.savePreset ("New");

    EXPECT_EQ (asideFile().loadFileAsString(), "first");
    EXPECT_EQ (asideFile (".2").loadFileAsString(), "second");
    EXPECT_EQ (asideFile (".3").loadFileAsString(), "third");
}

TEST_F (PresetsFileTest, AFileSpoiledAfterConstructionIsKeptAtTheNextDelete)
{
    Tarnhowl2Processor processor;
    processor.presetManager.savePreset ("Mine");
    writePresetsFile ("<Presets><Preset name=\"Theirs\">");

    processor.presetManager.deletePreset (9);

    EXPECT_EQ (asideFile().loadFileAsString(), "<Presets><Preset name=\"Theirs\">");
    EXPECT_EQ (bytesOf (presetsFile()), bytesOf (testData ("presets/no-presets.xml")));
}

TEST_F (PresetsFileTest, AnEmptyFileIsSimplyReplaced)
{
    writePresetsFile ({});
    Tarnhowl2Processor processor;
    processor.presetManager.savePreset ("New");

    EXPECT_FALSE (asideFile().exists());
    EXPECT_EQ (userPresetNames (Tarnhowl2Processor().presetManager), juce::StringArray ("New"));
}

TEST (PresetsFileText, ParsesOnlyAPresetsRoot)
{
    EXPECT_FALSE (PresetsFile::parse ("").has_value());
    EXPECT_FALSE (PresetsFile::parse ("<PRESETS/>").has_value());
    ASSERT_TRUE (PresetsFile::parse ("<Presets/>").has_value());
    EXPECT_TRUE (PresetsFile::parse ("<Presets/>")->presets.empty());
}

TEST (PresetsFileText, IsTheFrameworksOwnTextForAnyPresets)
{
    const auto preset = [] (const juce::String& name, std::map<juce::String, float> values)
    {
        PresetRecord record;
        record.name = name;
        record.values = std::move (values);
        return record;
    };

    const auto idOfLength = [] (int length) { return juce::String::repeatedString ("i", length); };

    juce::String everyAscii;
    for (juce::juce_wchar c = 1; c < 128; ++c)
        everyAscii += juce::String::charToString (c);

    const auto inf = std::numeric_limits<float>::infinity();

    struct Case
    {
        const char* what;
        std::vector<PresetRecord> presets;
    };

    const Case cases[] = {
        { "no preset", {} },
        { "a preset without values", { preset ("A", {}) } },
        { "every ASCII character in a name and an ID", { preset (everyAscii, { { everyAscii, 0.5f } }) } },
        { "characters beyond ASCII",
          { preset (juce::CharPointer_UTF8 ("Caf\xc3\xa9 \xe6\xbc\xa2\xe5\xad\x97 \xf0\x9f\x8e\xb8"),
                    { { juce::CharPointer_UTF8 ("\xc3\xa9"), 1.0f } }) } },
        { "IDs around the wrap length",
          { preset ("W", { { idOfLength (53), 0.1f },
                           { idOfLength (54), 0.2f },
                           { idOfLength (55), 0.3f },
                           { idOfLength (56), 0.4f },
                           { juce::String::repeatedString ("&", 11), 0.5f },
                           { juce::String::repeatedString ("&", 12), 0.6f } }) } },
        { "values of every kind",
          { preset ("V", { { "a", 0.0f },
                           { "b", -0.0f },
                           { "c", 2.0f },
                           { "d", 0.4f },
                           { "e", 1.0e-6f },
                           { "f", 1.0e-5f },
                           { "g", 1.0e6f },
                           { "h", -1.0e7f },
                           { "i", inf },
                           { "j", -inf },
                           { "k", std::numeric_limits<float>::min() },
                           { "l", std::numeric_limits<float>::denorm_min() },
                           { "m", std::numeric_limits<float>::max() },
                           { "n", 123.456f },
                           { "o", -0.001f } }) } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (PresetsFile::toText (c.presets), PresetsFile::toXml (c.presets).toString()) << c.what;

    // And for many presets of random names, IDs and values (every float but NaN).
    juce::Random random (20261217);
    std::vector<PresetRecord> presets;

    const auto randomText = [&random]
    {
        juce::String text;
        const auto length = random.nextInt (70);

        for (int i = 0; i < length; ++i)
        {
            const auto pick = random.nextInt (4);
            const auto c = pick == 0   ? static_cast<juce::juce_wchar> (1 + random.nextInt (127))
                           : pick == 1 ? static_cast<juce::juce_wchar> (32 + random.nextInt (95))
                           : pick == 2 ? static_cast<juce::juce_wchar> (128 + random.nextInt (0xd800 - 128))
                                       : static_cast<juce::juce_wchar> (0x10000 + random.nextInt (0x100000));
            text += juce::String::charToString (c);
        }

        return text;
    };

    for (int i = 0; i < 500; ++i)
    {
        PresetRecord record;
        record.name = randomText();
        const auto count = random.nextInt (8);

        for (int v = 0; v < count; ++v)
        {
            auto bits = static_cast<uint32_t> (random.nextInt64());
            float value = 0.0f;
            std::memcpy (&value, &bits, sizeof (value));
            record.values[randomText()] = std::isnan (value) ? 0.25f : value;
        }

        presets.push_back (std::move (record));
    }

    const auto text = PresetsFile::toText (presets).toStdString();
    const auto expected = PresetsFile::toXml (presets).toString().toStdString();
    const auto parting = static_cast<size_t> (
        std::mismatch (text.begin(), text.end(), expected.begin(), expected.end()).first - text.begin());

    EXPECT_TRUE (text == expected) << "from byte " << parting << ": " << text.substr (parting, 80)
                                   << "\nnot: " << expected.substr (std::min (parting, expected.size()), 80);
}

TEST (PresetsFileText, ReadsItsOwnTextAsTheFrameworkDoesAndNothingElse)
{
    // The program's own text for presets of every kind of name, ID and value.
    juce::Random random (1217);
    std::vector<PresetRecord> presets;

    for (int i = 0; i < 300; ++i)
    {
        PresetRecord record;

        for (int c = random.nextInt (40); --c >= 0;)
            record.name += juce::String::charToString (static_cast<juce::juce_wchar> (
                random.nextBool() ? 1 + random.nextInt (127) : 128 + random.nextInt (0xd000)));

        for (int v = random.nextInt (7); --v >= 0;)
        {
            auto bits = static_cast<uint32_t> (random.nextInt64());
            float value = 0.0f;
            std::memcpy (&value, &bits, sizeof (value));
            const juce::String id = random.nextBool()
                                        ? juce::String (ParamIDs::all[static_cast<size_t> (random.nextInt (7))])
                                        : juce::String::repeatedString ("&x", random.nextInt (40));
            record.values[id] = std::isnan (value) ? 0.5f : value;
        }

        presets.push_back (std::move (record));
    }

    const auto text = PresetsFile::toText (presets);
    const auto quick = PresetsFileText::read (text.toRawUTF8(), text.getNumBytesAsUTF8());
    const auto framework = PresetsFile::fromXml (*juce::parseXML (text));
    ASSERT_TRUE (quick.has_value());
    ASSERT_TRUE (framework.has_value());
    ASSERT_EQ (quick->size(), framework->size());

    for (size_t i = 0; i < quick->size(); ++i)
    {
        EXPECT_EQ ((*quick)[i].name, (*framework)[i].name) << i;
        ASSERT_EQ ((*quick)[i].values.size(), (*framework)[i].values.size()) << i;

        for (const auto& [id, value] : (*framework)[i].values)
        {
            ASSERT_EQ ((*quick)[i].values.count (id), 1u) << i << " " << id;
            EXPECT_EQ (bitsOf ((*quick)[i].values.at (id)), bitsOf (value)) << i << " " << id;
        }
    }

    // Any other text is left to the framework's reader, which the presets
    // file still reads as before.
    const std::string own = PresetsFile::toText ({ presets[0], presets[1] }).toStdString();

    const auto replaced = [&own] (const std::string& from, const std::string& to)
    {
        auto changed = own;
        const auto at = changed.find (from);
        EXPECT_NE (at, std::string::npos) << from;
        return at == std::string::npos ? changed : changed.replace (at, from.size(), to);
    };

    const std::pair<const char*, std::string> others[] = {
        { "line feeds alone", juce::String (own).replace ("\r\n", "\n").toStdString() },
        { "another indentation", replaced ("\r\n  <Preset", "\r\n   <Preset") },
        { "a comment", replaced ("<Presets>", "<Presets><!-- x -->") },
        { "a blank line at the end", own + "\r\n" },
        { "a named entity of another kind", replaced ("<Preset name=\"", "<Preset name=\"&apos;") },
        { "a hexadecimal reference", replaced ("<Preset name=\"", "<Preset name=\"&#x41;") },
        { "a reference with a leading zero", replaced ("<Preset name=\"", "<Preset name=\"&#065;") },
        { "a value written otherwise", replaced ("value=\"", "value=\"+") },
        { "an attribute more", replaced ("<Preset name=", "<Preset colour=\"red\" name=") },
        { "a byte beyond ASCII", replaced ("<Preset name=\"", "<Preset name=\"\xc3\xa9") },
        { "cut short", own.substr (0, own.size() - 3) },
    };

    for (const auto& [what, bytes] : others)
    {
        EXPECT_FALSE (PresetsFileText::read (bytes.data(), bytes.size()).has_value()) << what;

        const auto parsed = PresetsFile::parse (bytes.data(), bytes.size());
        const auto root = juce::parseXML (juce::String::fromUTF8 (bytes.data(), static_cast<int> (bytes.size())));

        if (root == nullptr)
            continue;

        const auto expected = PresetsFile::fromXml (*root);
        ASSERT_TRUE (parsed.has_value()) << what;
        ASSERT_TRUE (expected.has_value()) << what;
        ASSERT_EQ (parsed->presets.size(), expected->size()) << what;

        for (size_t i = 0; i < expected->size(); ++i)
        {
            EXPECT_EQ (parsed->presets[i].name, (*expected)[i].name) << what;
            EXPECT_EQ (parsed->presets[i].values, (*expected)[i].values) << what;
        }
    }
}
