// The host's view: the state block and the nine programs.

#include "PresetTestSupport.h"
#include "engine/ParameterIDs.h"
#include "helpers/MessageLoop.h"

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

using namespace presets_test;

namespace
{
    using HostStateTest = PresetsFolderTest;

    constexpr uint32_t kMagic = 0x21324356; // "VC2!"
    // Four bytes of magic, then a four-byte little-endian length of the text.
    constexpr size_t kHeaderSize = 8;

    // Bytes are written one at a time, so the layout does not depend on the byte order of the
    // machine running the test.
    void putLittleEndian (juce::MemoryBlock& block, size_t offset, uint32_t value)
    {
        for (size_t i = 0; i < 4; ++i)
            block[offset + i] = static_cast<char> ((value >> (8 * i)) & 0xff);
    }

    uint32_t getLittleEndian (const juce::MemoryBlock& block, size_t offset)
    {
        uint32_t value = 0;

        for (size_t i = 0; i < 4; ++i)
            value |= static_cast<uint32_t> (static_cast<uint8_t> (block[offset + i])) << (8 * i);

        return value;
    }

    // A block laid out like the framework's: magic, length, text, zero byte.
    juce::MemoryBlock makeBlock (const std::string& utf8)
    {
        // The block is zero-filled, which supplies the trailing zero byte; the length field counts
        // the text only, without that byte.
        juce::MemoryBlock block (kHeaderSize + utf8.size() + 1, true);
        putLittleEndian (block, 0, kMagic);
        putLittleEndian (block, 4, static_cast<uint32_t> (utf8.size()));
        std::memcpy (static_cast<char*> (block.getData()) + kHeaderSize, utf8.data(), utf8.size());
        return block;
    }

    juce::MemoryBlock makeBlock (const char* xmlText)
    {
        return makeBlock (std::string (xmlText));
    }

    juce::MemoryBlock stateOf (Tarnhowl2Processor& processor)
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        return block;
    }

    juce::String xmlTextOf (const juce::MemoryBlock& block)
    {
        // Reads exactly the stored length of text, not up to the zero byte.
        return juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + kHeaderSize,
                                       static_cast<int> (getLittleEndian (block, 4)));
    }

    juce::StringArray childIdsOf (const juce::MemoryBlock& block)
    {
        juce::StringArray ids;

        // Gives "tag:id" for each child in document order. A child without an id gives "Tag:", and
        // text that does not parse gives an empty list.
        if (const auto xml = juce::parseXML (xmlTextOf (block)))
            for (const auto* child : xml->getChildIterator())
                ids.add (child->getTagName() + ":" + child->getStringAttribute ("id"));

        return ids;
    }

    void restore (Tarnhowl2Processor& processor, const juce::MemoryBlock& block)
    {
        processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
    }

    // An instance far from its defaults, with a program and a preset of its own.
    void moveAwayFromDefaults (Tarnhowl2Processor& processor)
    {
        // Program 5 and then preset 7, so preset 7 is the last one applied; the tests expect
        // getCurrentProgram to report that preset.
        processor.setCurrentProgram (5);
        processor.presetManager.loadPreset (7);
        setRaw (processor, ParamIDs::drive, 0.123f);
        setRaw (processor, ParamIDs::bypass, 1.0f);
        setRaw (processor, ParamIDs::bypassMode, 1.0f);
    }

    // The exact text a fresh instance saves: the declaration and root on one line, children sorted
    // by id, and float values printed as doubles (0.4f becomes 0.4000000059604645).
    const char* const kNewInstanceText = R"(<?xml version="1.0" encoding="UTF-8"?> <Parameters>)"
                                         R"(<PARAM id="bypass" value="0.0"/>)"
                                         R"(<PARAM id="bypassMode" value="0.0"/>)"
                                         R"(<PARAM id="diodeMode" value="0.0"/>)"
                                         R"(<PARAM id="drive" value="0.4000000059604645"/>)"
                                         R"(<PARAM id="level" value="0.550000011920929"/>)"
                                         R"(<PARAM id="oversampling" value="0.0"/>)"
                                         R"(<PARAM id="tone" value="0.550000011920929"/>)"
                                         R"(</Parameters>)";
}

TEST_F (HostStateTest, NewInstanceBlockHoldsTheParametersOnOneLine)
{
    Tarnhowl2Processor processor;
    const auto block = stateOf (processor);

    // More than the 8-byte header plus the zero byte, so some text is present.
    ASSERT_GT (block.getSize(), 9u);
    EXPECT_EQ (std::memcmp (block.getData(), "VC2!", 4), 0);
    // The stored length is the size less 8 header bytes and 1 zero byte.
    EXPECT_EQ (getLittleEndian (block, 4), block.getSize() - 9);
    EXPECT_EQ (block[block.getSize() - 1], 0);
    EXPECT_EQ (xmlTextOf (block), kNewInstanceText);
}

TEST_F (HostStateTest, RejectedBlocksChangeNothing)
{
    const auto valid = makeBlock (R"(<Parameters><PARAM id="drive" value="0.9"/></Parameters>)");

    auto withMagic = valid;
    withMagic[3] = '?';
    auto zeroLength = valid;
    putLittleEndian (zeroLength, 4, 0);
    auto negativeLength = valid;
    // Setting the top bit makes the length negative when read as a signed 32-bit value.
    putLittleEndian (negativeLength, 4, 0x80000000u | static_cast<uint32_t> (valid.getSize() - 9));
    // Dropping the last 20 bytes removes the zero byte and cuts into the XML, so what remains does
    // not parse.
    juce::MemoryBlock cutInTheMiddle (valid.getData(), valid.getSize() - 20);
    juce::MemoryBlock headerOnly (valid.getData(), kHeaderSize);
    // A lead byte without its continuation, inside a value the framework
    // would otherwise read.
    const auto malformedUtf8 =
        makeBlock (std::string (R"(<Parameters><PARAM id="drive" value="0.9)") + "\xf0" + R"("/></Parameters>)");

    struct Case
    {
        const char* what;
        juce::MemoryBlock block;
        // Added to the block size before it is passed on; for "a negative size" the result is
        // getSize() - getSize() - 1 = -1.
        int sizeAdjustment;
    };

    const Case cases[] = {
        { "empty", {}, 0 },
        { "header only", headerOnly, 0 },
        { "a negative size", valid, -static_cast<int> (valid.getSize()) - 1 },
        { "another magic", withMagic, 0 },
        { "a zero length", zeroLength, 0 },
        { "a length with its top bit set", negativeLength, 0 },
        { "cut in the middle of the XML", cutInTheMiddle, 0 },
        { "text that does not parse", makeBlock (R"(<Parameters><PARAM id="drive" value="0.9"/>)"), 0 },
        { "a Presets root", makeBlock (R"(<Presets><PARAM id="drive" value="0.9"/></Presets>)"), 0 },
        { "a longer root name", makeBlock (R"(<ParametersX><PARAM id="drive" value="0.9"/></ParametersX>)"), 0 },
        { "no XML at all", makeBlock ("drive=0.9"), 0 },
        { "malformed UTF-8", malformedUtf8, 0 },
        { "a processing instruction followed by text",
          makeBlock (R"(<Parameters><?pi?>text<PARAM id="drive" value="0.9"/></Parameters>)"), 0 },
        { "a character reference cut off by the end", makeBlock (R"(<Parameters><PARAM id="drive" value="0.9"/>&#x)"),
          0 },
        { "a DOCTYPE", makeBlock (R"(<!DOCTYPE Parameters><Parameters><PARAM id="drive" value="0.9"/></Parameters>)"),
          0 },
        { "elements nested too deep",
          makeBlock ("<Parameters>" + deepNesting (200000) + R"(<PARAM id="drive" value="0.9"/></Parameters>)"), 0 },
    };

    for (const auto& c : cases)
    {
        // Runs the fixture setup again for every case, so each case starts as the first one did.
        PresetsFolderTest::SetUp();
        Tarnhowl2Processor processor;
        moveAwayFromDefaults (processor);
        const auto values = allValues (processor);
        const auto state = stateOf (processor);

        // Afterwards the values, the saved block, the preset and the program must all be as they
        // were before.
        processor.setStateInformation (c.block.getData(), static_cast<int> (c.block.getSize()) + c.sizeAdjustment);

        EXPECT_EQ (allValues (processor), values) << c.what;
        EXPECT_EQ (stateOf (processor), state) << c.what;
        EXPECT_EQ (processor.presetManager.currentPreset, 7) << c.what;
        EXPECT_EQ (processor.getCurrentProgram(), 7) << c.what << ": the program is the preset applied";
    }
}

TEST_F (HostStateTest, AcceptedBlocksSetTheNamedParametersOnly)
{
    struct Case
    {
        const char* what;
        const char* xml;
        // Only these ids may differ from what moveAwayFromDefaults set; every other parameter must
        // keep its value.
        std::map<juce::String, float> changed;
    };

    // Worked results: drive 7 is clamped to 1, oversampling -2 to 0, and diodeMode 1.6 gives 2.
    // "nan" and "loud" read as 0, exponents that overflow give 1 while ones that underflow give 0,
    // and "25E-0000000000002" gives 0.25. In the repeated-attribute case only level changes,
    // because the first id counts.
    const Case cases[] = {
        { "the root as written",
          R"(<Parameters><PARAM id="drive" value="0.25"/></Parameters>)",
          { { ParamIDs::drive, 0.25f } } },
        { "a lower-case root",
          R"(<parameters><PARAM id="drive" value="0.25"/></parameters>)",
          { { ParamIDs::drive, 0.25f } } },
        { "an upper-case root",
          R"(<PARAMETERS><PARAM id="tone" value="0.25"/></PARAMETERS>)",
          { { ParamIDs::tone, 0.25f } } },
        { "no value gives the declared default",
          R"(<Parameters><PARAM id="drive"/><PARAM id="bypassMode"/></Parameters>)",
          { { ParamIDs::drive, 0.5f }, { ParamIDs::bypassMode, 0.0f } } },
        { "values are limited by the parameters",
          R"(<Parameters><PARAM id="drive" value="7"/><PARAM id="oversampling" value="-2"/><PARAM id="diodeMode" value="1.6"/></Parameters>)",
          { { ParamIDs::drive, 1.0f }, { ParamIDs::oversampling, 0.0f }, { ParamIDs::diodeMode, 2.0f } } },
        { "text that is not a number reads as 0",
          R"(<Parameters><PARAM id="level" value="loud"/><PARAM id="tone" value="nan"/><PARAM id="drive" value="-NaN"/></Parameters>)",
          { { ParamIDs::level, 0.0f }, { ParamIDs::tone, 0.0f }, { ParamIDs::drive, 0.0f } } },
        { "exponents beyond any float",
          R"(<Parameters><PARAM id="drive" value="1e99999999999"/><PARAM id="tone" value="5e-99999999999"/><PARAM id="level" value="25E-0000000000002"/></Parameters>)",
          { { ParamIDs::drive, 1.0f }, { ParamIDs::tone, 0.0f }, { ParamIDs::level, 0.25f } } },
        { "text inside the root is dropped",
          R"(<Parameters>stray<PARAM id="tone" value="0.25">more</PARAM></Parameters>)",
          { { ParamIDs::tone, 0.25f } } },
        { "unknown IDs have no effect",
          R"(<Parameters><PARAM id="volume" value="0.1"/><PARAM id="Drive" value="0.1"/></Parameters>)",
          {} },
        { "any element carrying a parameter ID counts",
          R"(<Parameters><Other id="level" value="0.25"/></Parameters>)",
          { { ParamIDs::level, 0.25f } } },
        { "no children", "<Parameters/>", {} },
        { "the first of repeated attributes counts",
          R"(<Parameters><PARAM id="tone" value="0.25" value="0.5"/><PARAM id="level" id="drive" value="1"/></Parameters>)",
          { { ParamIDs::tone, 0.25f }, { ParamIDs::level, 1.0f } } },
    };

    for (const auto& c : cases)
    {
        PresetsFolderTest::SetUp();
        Tarnhowl2Processor processor;
        moveAwayFromDefaults (processor);
        auto expected = allValues (processor);

        // Overlays the expected changes on the values held before the restore.
        for (const auto& [id, value] : c.changed)
            expected[id] = value;

        restore (processor, makeBlock (c.xml));

        EXPECT_EQ (allValues (processor), expected) << c.what;

        // What was restored saves and restores unchanged.
        const auto saved = stateOf (processor);
        restore (processor, saved);
        EXPECT_EQ (allValues (processor), expected) << c.what;
        EXPECT_EQ (stateOf (processor), saved) << c.what;
        // Restoring a block leaves preset 7 and program 7 in place, since the block carries only
        // parameters.
        EXPECT_EQ (processor.presetManager.currentPreset, 7) << c.what;
        EXPECT_EQ (processor.getCurrentProgram(), 7) << c.what << ": the program is the preset applied";
    }
}

TEST_F (HostStateTest, ALengthBeyondTheDataIsCutToTheData)
{
    auto block = makeBlock (R"(<Parameters><PARAM id="drive" value="0.25"/></Parameters>)");
    // Declares 100000 bytes while the data is far shorter; the text is read up to the end of the
    // data and still parses.
    putLittleEndian (block, 4, 100000);

    Tarnhowl2Processor processor;
    restore (processor, block);

    EXPECT_EQ (rawValue (processor, ParamIDs::drive), 0.25f);
}

TEST_F (HostStateTest, RestoredTreeKeepsItsOrderAndForeignChildren)
{
    Tarnhowl2Processor processor;
    // Set before the restore; the block below has no bypass child.
    setRaw (processor, ParamIDs::bypass, 1.0f);

    restore (processor,
             makeBlock (R"(<Parameters><PARAM id="tone" value="0.25"/><Extra kind="note"/>)"
                        R"(<PARAM id="volume" value="3"/><PARAM id="drive" value="0.75"/>)"
                        R"(<PARAM id="level" value="0.5"/><PARAM id="oversampling" value="1"/>)"
                        R"(<PARAM id="diodeMode" value="2"/><PARAM id="bypassMode" value="1"/></Parameters>)"));

    EXPECT_EQ (rawValue (processor, ParamIDs::bypass), 1.0f) << "a parameter without a child keeps its value";
    // The saved tree keeps the restored order, the foreign Extra child and the unknown volume
    // child, and appends the missing bypass at the end.
    EXPECT_EQ (childIdsOf (stateOf (processor)),
               juce::StringArray ({ "PARAM:tone", "Extra:", "PARAM:volume", "PARAM:drive", "PARAM:level",
                                    "PARAM:oversampling", "PARAM:diodeMode", "PARAM:bypassMode", "PARAM:bypass" }));
    EXPECT_TRUE (xmlTextOf (stateOf (processor)).contains (R"(<PARAM id="bypass" value="1.0"/>)"));
}

TEST_F (HostStateTest, StateRoundTripsBetweenInstancesWithoutThePreset)
{
    Tarnhowl2Processor source;
    moveAwayFromDefaults (source);
    setRaw (source, ParamIDs::oversampling, 2.0f);

    Tarnhowl2Processor target;
    restore (target, stateOf (source));

    EXPECT_EQ (allValues (target), allValues (source));
    EXPECT_EQ (stateOf (target), stateOf (source));
    // The target stays at the preset and program a new instance applies, 1, because the block
    // holds no preset.
    EXPECT_EQ (target.presetManager.currentPreset, 1);
    EXPECT_EQ (target.getCurrentProgram(), 1);
}

TEST_F (HostStateTest, ProgramsAreTheFactoryPresets)
{
    // The nine names in program order: three diode types, each at three drive levels.
    const char* const expectedNames[] = { "Vintage Clean Boost", "Vintage Mild Drive", "Vintage Full Brakka",
                                          "Modern Clean Boost",  "Modern Mild Drive",  "Modern Full Brakka",
                                          "Open Clean Boost",    "Open Mild Drive",    "Open Full Brakka" };
    Tarnhowl2Processor processor;
    // A user preset exists, yet the program count stays 9.
    processor.presetManager.savePreset ("User");

    EXPECT_EQ (processor.getNumPrograms(), 9);

    for (int index = 0; index < 9; ++index)
    {
        // Renaming is ignored: each name stays the factory one.
        processor.changeProgramName (index, "Renamed");
        EXPECT_EQ (processor.getProgramName (index), expectedNames[index]);
    }

    // Indexes outside 0..8 give an empty name.
    for (int index : { -1, 9, 10 })
        EXPECT_EQ (processor.getProgramName (index), juce::String()) << index;
}

TEST_F (HostStateTest, TheProgramIsTheFactoryPresetApplied)
{
    Tarnhowl2Processor processor;
    EXPECT_EQ (processor.getCurrentProgram(), 1) << "a new instance applies program 1";
    processor.presetManager.savePreset ("User");

    processor.setCurrentProgram (4);
    EXPECT_EQ (processor.getCurrentProgram(), 4);
    EXPECT_EQ (processor.presetManager.currentPreset, 4);
    // Program 4 (Modern Mild Drive) sets drive near 0.45 and diode mode 1; the drive is compared
    // with a tolerance because it is stored as a float.
    EXPECT_NEAR (rawValue (processor, ParamIDs::drive), 0.45f, 1.0e-6f);
    EXPECT_EQ (rawValue (processor, ParamIDs::diodeMode), 1.0f);

    // A user preset is no program: the host keeps the factory program that
    // was current last. A factory preset loaded in the editor is the program.
    processor.presetManager.loadPreset (9);
    EXPECT_EQ (processor.getCurrentProgram(), 4) << "a user preset leaves the program alone";
    // Preset 6 is a factory preset, so loading it makes it the program.
    processor.presetManager.loadPreset (6);
    EXPECT_EQ (processor.getCurrentProgram(), 6);
    processor.presetManager.loadPreset (9);

    setRaw (processor, ParamIDs::drive, 0.2f);
    const auto values = allValues (processor);

    // Invalid program indexes change nothing: the program stays 6, the preset stays 9, and every
    // value is kept, including drive 0.2.
    for (int index : { -1, 9, 100 })
    {
        processor.setCurrentProgram (index);
        EXPECT_EQ (processor.getCurrentProgram(), 6) << index;
        EXPECT_EQ (processor.presetManager.currentPreset, 9) << index;
        EXPECT_EQ (allValues (processor), values) << index;
    }
}

// Run under AddressSanitizer and ThreadSanitizer too: a host's program calls
// once read the user presets while the editor's saves moved them in memory.
TEST_F (HostStateTest, HostProgramCallsWaitForNothingOfTheMessageThreadAndNeverReadTheUserPresets)
{
    const char* const expectedNames[] = { "Vintage Clean Boost", "Vintage Mild Drive", "Vintage Full Brakka",
                                          "Modern Clean Boost",  "Modern Mild Drive",  "Modern Full Brakka",
                                          "Open Clean Boost",    "Open Mild Drive",    "Open Full Brakka" };
    // Enough saves to make the list grow past its room twice.
    constexpr int kSaves = 40;

    Tarnhowl2Processor processor;
    // Flags and counters shared between the message thread, the host thread and the test thread,
    // so all of them are atomic.
    std::atomic<bool> savesDone { false };
    std::atomic<bool> hostDone { false };
    std::atomic<int> hostCalls { 0 };
    std::atomic<int> hostCallsWhileBusy { 0 };
    std::atomic<int> wrongNames { 0 };
    std::thread host;

    // The message thread is busy with one message, the editor's kind of work
    // (saves that grow the preset list, moving it in memory), while the host
    // changes programs and reads their names on a thread of its own, all
    // along: the host's calls go ahead meanwhile.
    juce::MessageManager::callAsync (
        [&]
        {
            // Started from inside the message, so the host thread runs while the message thread is
            // still busy saving.
            host = std::thread (
                [&]
                {
                    // Keeps going until the saves finish and at least nine calls have been made,
                    // so each program is visited at least once.
                    for (int i = 0; ! savesDone || i < 9; ++i)
                    {
                        const int program = i % 9;
                        processor.setCurrentProgram (program);

                        if (processor.getProgramName (program) != expectedNames[program])
                            ++wrongNames;

                        ++hostCalls;
                    }

                    hostDone = true;
                });

            for (int i = 0; i < kSaves; ++i)
                processor.presetManager.savePreset ("User " + juce::String (i));

            // A snapshot of the host calls made while this message was still running; a value
            // above 0 shows the host was not blocked.
            hostCallsWhileBusy = hostCalls.load();
            savesDone = true;
        });

    // Pumps the message loop until the async message has run and the host thread has finished.
    while (! savesDone || ! hostDone)
        testing_helpers::runMessageLoopOnce();

    host.join();
    EXPECT_GT (hostCallsWhileBusy.load(), 0) << "the host's calls waited for the message thread";
    EXPECT_EQ (wrongNames.load(), 0);
    // Nine factory presets plus one user preset per save.
    EXPECT_EQ (processor.presetManager.presets.size(), static_cast<size_t> (9 + kSaves));
    // Call i sets program i % 9, so the last call, i = hostCalls - 1, decides the program; for
    // example, 23 calls end on 22 % 9 = 4.
    EXPECT_EQ (processor.getCurrentProgram(), (hostCalls.load() - 1) % 9);
}
