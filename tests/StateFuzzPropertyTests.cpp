// Mutated host state blocks and presets files, from a fixed seed: nothing
// crashes, a rejected block changes nothing, and no parameter ever leaves its
// range. The fuzz targets in tests/fuzz explore the same inputs without bound.

#include "PresetTestSupport.h"
#include "engine/ParameterIDs.h"

#include "engine/PresetsFile.h"
#include "engine/UntrustedXml.h"

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

using namespace presets_test;

namespace
{
    // A fixed seed makes every run see the same mutations; the tests offset it by 1 and 2 so their
    // three streams differ.
    constexpr uint32_t kSeed = 0x7a11f00d;
    constexpr int kStateIterations = 4000;
    constexpr int kPresetsIterations = 4000;
    // Far fewer rounds for files, since each one writes to disk and builds a processor.
    constexpr int kFileIterations = 40;

    using Bytes = std::vector<char>;

    // Fragments spliced in by the token mutation: non-finite and out-of-range number spellings,
    // XML syntax pieces, the tag and attribute names the state and presets use, and non-ASCII
    // bytes.
    const char* const kTokens[] = { "nan",      "inf",      "-inf",       "1e39",          "-0",        "<",
                                    ">",        "/>",       "\"",         "&amp;",         "&#0;",      "&#xFFFF;",
                                    "<!--",     "-->",      "<![CDATA[",  "]]>",           "PARAM",     "Param",
                                    "Preset",   "Presets",  "parameters", " id=\"drive\"", " value=\"", " name=\"",
                                    "\xc3\xa9", "\xff\xfe", "\x00",       "<?xml" };

    // Applies one to four random edits to a copy of its input; all randomness comes from the
    // single seeded mt19937, so results repeat for a given seed.
    class Mutator
    {
    public:
        explicit Mutator (uint32_t seed) : rng (seed) {}

        size_t below (size_t bound)
        {
            // A bound of 0 returns 0 instead of building a distribution whose upper end bound - 1
            // would wrap around.
            return bound == 0 ? 0 : std::uniform_int_distribution<size_t> (0, bound - 1) (rng);
        }
        char anyByte() { return static_cast<char> (below (256)); }

        // Taken by value, so the caller's seed bytes are never changed.
        Bytes mutate (Bytes data)
        {
            const auto steps = 1 + below (4);

            for (size_t step = 0; step < steps; ++step)
            {
                // Ranges over [0, size], so insertions can also land at the very end.
                const auto at = below (data.size() + 1);

                // Seven kinds of edit: flip one bit, replace a byte, insert a random byte, erase
                // up to 16 bytes, truncate, insert a token, or duplicate a slice.
                switch (below (7))
                {
                    case 0:
                        // Edits 0 and 1 need a byte to change, so they do nothing on empty data.
                        if (! data.empty())
                            data[below (data.size())] ^= static_cast<char> (1 << below (8));
                        break;
                    case 1:
                        if (! data.empty())
                            data[below (data.size())] = anyByte();
                        break;
                    case 2:
                        data.insert (data.begin() + static_cast<std::ptrdiff_t> (at), anyByte());
                        break;
                    case 3:
                    {
                        // Clamped to the data's end; with size 10, at 8 and a draw of 5, end is
                        // min(10, 14) = 10 and two bytes go, while at == size erases nothing.
                        const auto end = std::min (data.size(), at + 1 + below (16));
                        if (at < end)
                            data.erase (data.begin() + static_cast<std::ptrdiff_t> (at),
                                        data.begin() + static_cast<std::ptrdiff_t> (end));
                        break;
                    }
                    case 4:
                        // Shrinks to anywhere from 0 to the current size; never grows.
                        data.resize (below (data.size() + 1));
                        break;
                    case 5:
                    {
                        const auto* token = kTokens[below (std::size (kTokens))];
                        // The zero-byte token has strlen 0, and the max with 1 still inserts its
                        // one zero byte.
                        const auto length = std::max<size_t> (1, std::strlen (token));
                        data.insert (data.begin() + static_cast<std::ptrdiff_t> (at), token, token + length);
                        break;
                    }
                    default:
                    {
                        // Duplicates a slice of up to 63 bytes; on empty data from and length are
                        // both 0 and nothing is inserted.
                        const auto from = below (data.size());
                        const auto length = std::min (data.size() - from, below (64));
                        // Copied out first, since inserting from data's own iterators would
                        // invalidate them.
                        const Bytes copy (data.begin() + static_cast<std::ptrdiff_t> (from),
                                          data.begin() + static_cast<std::ptrdiff_t> (from + length));
                        data.insert (data.begin() + static_cast<std::ptrdiff_t> (at), copy.begin(), copy.end());
                        break;
                    }
                }
            }

            return data;
        }

        std::mt19937 rng;
    };

    Bytes bytesOf (const juce::MemoryBlock& block)
    {
        const auto* data = static_cast<const char*> (block.getData());
        return Bytes (data, data + block.getSize());
    }

    Bytes stateBlockOf (Tarnhowl2Processor& processor)
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        return bytesOf (block);
    }

    // The largest raw value of each parameter; all start at 0.
    const std::map<juce::String, float> kMaxRawValues {
        { ParamIDs::drive, 1.0f },    { ParamIDs::tone, 1.0f },       { ParamIDs::level, 1.0f },
        { ParamIDs::bypass, 1.0f },   { ParamIDs::bypassMode, 1.0f }, { ParamIDs::oversampling, 2.0f },
        { ParamIDs::diodeMode, 2.0f }
    };

    ::testing::AssertionResult everyValueInRange (Tarnhowl2Processor& processor)
    {
        // Each parameter's raw value must be finite and within [0, maximum]; three-option choices
        // and the ids beginning with the bypass id must also be whole numbers.
        for (const auto& [id, maximum] : kMaxRawValues)
        {
            const auto value = rawValue (processor, id);

            if (! std::isfinite (value) || value < 0.0f || value > maximum)
                return ::testing::AssertionFailure() << id << " = " << value;

            if (maximum > 1.0f || id.startsWith (ParamIDs::bypass))
                if (value != std::round (value))
                    return ::testing::AssertionFailure() << id << " is not a whole choice: " << value;
        }

        return ::testing::AssertionSuccess();
    }

    // The acceptance rule of the framework's getXmlFromBinary (which reads
    // past malformed UTF-8, so it cannot be used here), parsing as UntrustedXml.
    bool isAcceptedState (const Bytes& block)
    {
        // Needs more than the 8-byte header and the fixed little-endian magic value in its first
        // four bytes.
        if (block.size() <= 8 || juce::ByteOrder::littleEndianInt (block.data()) != 0x21324356)
            return false;

        // The next four bytes give the XML length; cast to int, a length with its top bit set
        // turns negative and is refused.
        const auto length = static_cast<int> (juce::ByteOrder::littleEndianInt (block.data() + 4));

        if (length <= 0)
            return false;

        // Parses no more than the declared length, and fewer bytes when the block is shorter than
        // it claims.
        const auto xml =
            UntrustedXml::parse (block.data() + 8, std::min (block.size() - 8, static_cast<size_t> (length)));
        // The root tag must be Parameters, in any letter case.
        return xml != nullptr && xml->getTagName().equalsIgnoreCase ("Parameters");
    }

    // UTF-8 bytes of the text, without a terminating zero.
    Bytes textBytes (const juce::String& text)
    {
        const auto utf8 = text.toStdString();
        return Bytes (utf8.begin(), utf8.end());
    }

    // In debug builds JUCE asserts when a string holds a zero byte, and when
    // its XML parser accepts a tag or attribute name that its own name check
    // would not. Both are the input's fault and are handled, so
    // these few are let through here; any other assertion still fails.
    class InvalidInputAssertions final : public juce::Logger
    {
    public:
        // While installed, JUCE's debug assertion messages reach logMessage; the destructor puts
        // back the logger that was current before.
        InvalidInputAssertions() { juce::Logger::setCurrentLogger (this); }
        ~InvalidInputAssertions() override { juce::Logger::setCurrentLogger (previous); }

    private:
        void logMessage (const juce::String& message) override
        {
            // Lines of Debian's JUCE 7.0.5: stepping onto an embedded zero
            // byte, and the name checks in XmlElement's constructors.
            static const juce::StringArray kTolerated { "juce_CharPointer_UTF8.h:117", "juce_XmlElement.cpp:66",
                                                        "juce_XmlElement.cpp:72",      "juce_XmlElement.cpp:79",
                                                        "juce_XmlElement.cpp:85",      "juce_XmlElement.cpp:91",
                                                        "juce_XmlElement.cpp:97",      "juce_XmlElement.cpp:103" };

            // A message that mentions any listed source location is dropped.
            for (const auto& location : kTolerated)
                if (message.contains (location))
                    return;

            // Any other assertion fails the running test; ordinary log lines are ignored.
            if (message.contains ("JUCE Assertion failure"))
                ADD_FAILURE() << message;
        }

        // The default member initializer runs before the constructor body, so this captures the
        // logger that was current before this one was installed.
        juce::Logger* previous = juce::Logger::getCurrentLogger();
    };

    // Keeps the assertion filter installed for the whole of each test using the presets folder
    // fixture.
    class StateFuzzPropertyTest : public PresetsFolderTest
    {
        InvalidInputAssertions assertions;
    };
}

// Mutates two seed states, the default one and one after program 8 with bypass on, and applies
// each result: a block the acceptance rule rejects must leave every value as it was, and any
// outcome must keep values in range and the state writable.
TEST_F (StateFuzzPropertyTest, MutatedStateBlocksNeverBreakTheParameters)
{
    std::vector<Bytes> seeds;
    {
        Tarnhowl2Processor source;
        seeds.push_back (stateBlockOf (source));
        source.setCurrentProgram (8);
        setRaw (source, ParamIDs::bypass, 1.0f);
        seeds.push_back (stateBlockOf (source));
    }

    Tarnhowl2Processor processor;
    Mutator mutator (kSeed);
    int accepted = 0;

    for (int iteration = 0; iteration < kStateIterations; ++iteration)
    {
        // A seed picked at random each round; mutate works on a copy.
        const auto block = mutator.mutate (seeds[mutator.below (seeds.size())]);
        const auto before = allValues (processor);

        processor.setStateInformation (block.data(), static_cast<int> (block.size()));

        // isAcceptedState predicts acceptance independently; an accepted block may change values,
        // so only rejected blocks are compared with the earlier values.
        if (isAcceptedState (block))
            ++accepted;
        else
            ASSERT_EQ (allValues (processor), before) << "iteration " << iteration;

        ASSERT_TRUE (everyValueInRange (processor)) << "iteration " << iteration;
        // The processor must still write a non-empty state after any input.
        ASSERT_FALSE (stateBlockOf (processor).empty());

        // Now and then a valid block, so the tree does not drift too far.
        if (iteration % 100 == 99)
            processor.setStateInformation (seeds[0].data(), static_cast<int> (seeds[0].size()));
    }

    // The mutations must reach both sides of the check to prove anything.
    EXPECT_GT (accepted, kStateIterations / 20);
    // With 4000 rounds, at least 200 blocks must be accepted and at least 200 rejected.
    EXPECT_LT (accepted, kStateIterations - kStateIterations / 20);
}

// Seeds are the two-preset file and inline text with an entity, a Param without an id, a comment
// and an empty Preset; every mutation that parses must survive toXml and a reparse with the same
// names and values, then apply within range.
TEST_F (StateFuzzPropertyTest, MutatedPresetsTextReadsBackUnchangedAndAppliesInRange)
{
    const std::vector<Bytes> seeds { textBytes (testData ("presets/two-presets.xml").loadFileAsString()),
                                     textBytes (R"(<Presets><Preset name="a &amp; b"><Param id="drive" value="1e-3"/>)"
                                                R"(<Param value="2"/></Preset><!-- x --><Preset/></Presets>)") };
    Tarnhowl2Processor processor;
    auto& manager = processor.presetManager;
    Mutator mutator (kSeed + 1);
    int readable = 0;

    for (int iteration = 0; iteration < kPresetsIterations; ++iteration)
    {
        const auto text = mutator.mutate (seeds[mutator.below (seeds.size())]);
        const auto parsed = PresetsFile::parse (text.data(), text.size());

        // Text that does not parse is only left out of the readable count.
        if (! parsed.has_value())
            continue;

        ++readable;

        // What the writer makes of the presets reads back as the same presets.
        const auto reread = PresetsFile::parse (PresetsFile::toXml (parsed->presets).toString());
        ASSERT_TRUE (reread.has_value()) << "iteration " << iteration;
        // The writer's output must have nothing after its root element.
        EXPECT_FALSE (reread->textAfterRoot) << "iteration " << iteration;
        ASSERT_EQ (reread->presets.size(), parsed->presets.size()) << "iteration " << iteration;

        for (size_t i = 0; i < parsed->presets.size(); ++i)
        {
            ASSERT_EQ (reread->presets[i].name, parsed->presets[i].name) << "iteration " << iteration;
            ASSERT_EQ (reread->presets[i].values, parsed->presets[i].values) << "iteration " << iteration;
        }

        for (const auto& preset : parsed->presets)
        {
            // Presets may carry out-of-range or non-finite values; applying them must still leave
            // every parameter in range.
            manager.applyPreset (preset);
            ASSERT_TRUE (everyValueInRange (processor)) << "iteration " << iteration;
        }
    }

    // At least 200 of the 4000 mutations must parse.
    EXPECT_GT (readable, kPresetsIterations / 20);
}

// Writes a mutated presets file, lets a new processor read it, loads each user preset, then saves
// and checks whether the old bytes were kept aside.
TEST_F (StateFuzzPropertyTest, MutatedPresetsFilesLoadAndSaveSafely)
{
    const auto seed = textBytes (testData ("presets/two-presets.xml").loadFileAsString());
    Mutator mutator (kSeed + 2);

    for (int iteration = 0; iteration < kFileIterations; ++iteration)
    {
        // Re-runs the fixture's SetUp at the start of each round, before the new file is written.
        PresetsFolderTest::SetUp();
        const auto text = mutator.mutate (seed);
        presetsFolder().createDirectory();
        ASSERT_TRUE (presetsFile().replaceWithData (text.data(), text.size()));

        Tarnhowl2Processor processor;
        auto& manager = processor.presetManager;

        // User presets follow the factory presets in the list, so loading starts at
        // numFactoryPresets.
        for (int index = manager.numFactoryPresets; index < static_cast<int> (manager.presets.size()); ++index)
        {
            manager.loadPreset (index);
            ASSERT_TRUE (everyValueInRange (processor)) << "iteration " << iteration;
        }

        // The first write reads the old file, and keeps its bytes aside
        // first when it drops any of them (the file does not parse, or has
        // text after its root).
        const auto parsed = PresetsFile::parse (text.data(), text.size());
        // An empty file is never kept aside; any other is kept when it fails to parse or has text
        // after its root.
        const bool keptAside = ! text.empty() && (! parsed.has_value() || parsed->textAfterRoot);
        manager.savePreset ("Saved");

        if (keptAside)
        {
            juce::MemoryBlock aside;
            presetsFolder().getChildFile ("presets.xml.unreadable").loadFileAsData (aside);
            // The kept-aside file must hold exactly the original bytes.
            EXPECT_EQ (bytesOf (aside), text) << "iteration " << iteration;
        }
        else
        {
            EXPECT_FALSE (presetsFolder().getChildFile ("presets.xml.unreadable").exists())
                << "iteration " << iteration;
        }

        // A fresh processor reads the file again from disk, so this proves the saved preset was
        // persisted.
        EXPECT_TRUE (userPresetNames (Tarnhowl2Processor().presetManager).contains ("Saved"))
            << "iteration " << iteration;
    }
}
