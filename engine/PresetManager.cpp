#include "PresetManager.h"

#include "ParameterIDs.h"
#include "PresetsFile.h"

#include <algorithm>
#include <string>
#include <utility>

namespace
{
    struct FactoryPresetRow
    {
        const char* name;
        const char* category;
        float drive, tone, level;
        int diodeMode, oversampling, bypassMode;
    };

    // clang-format off
    constexpr FactoryPresetRow kFactoryPresets[] = {
        { "Clean Boost", "Vintage", 0.10f, 0.55f, 0.70f, DiodeVoice::vintage, OversamplingFactor::x2, BypassMode::soft },
        { "Mild Drive",  "Vintage", 0.40f, 0.55f, 0.55f, DiodeVoice::vintage, OversamplingFactor::x2, BypassMode::soft },
        { "Full Brakka", "Vintage", 0.85f, 0.65f, 0.50f, DiodeVoice::vintage, OversamplingFactor::x4, BypassMode::soft },
        { "Clean Boost", "Modern",  0.12f, 0.60f, 0.65f, DiodeVoice::modern,  OversamplingFactor::x2, BypassMode::soft },
        { "Mild Drive",  "Modern",  0.45f, 0.60f, 0.50f, DiodeVoice::modern,  OversamplingFactor::x2, BypassMode::soft },
        { "Full Brakka", "Modern",  0.90f, 0.70f, 0.45f, DiodeVoice::modern,  OversamplingFactor::x4, BypassMode::soft },
        { "Clean Boost", "Open",    0.15f, 0.50f, 0.65f, DiodeVoice::open,    OversamplingFactor::x2, BypassMode::soft },
        { "Mild Drive",  "Open",    0.50f, 0.55f, 0.55f, DiodeVoice::open,    OversamplingFactor::x2, BypassMode::soft },
        { "Full Brakka", "Open",    0.95f, 0.60f, 0.50f, DiodeVoice::open,    OversamplingFactor::x4, BypassMode::soft },
    };
    // clang-format on

    // What a saved preset stores; "bypass" is deliberately not among them.
    const juce::StringArray kPresetParamIDs { ParamIDs::drive,     ParamIDs::tone,         ParamIDs::level,
                                              ParamIDs::diodeMode, ParamIDs::oversampling, ParamIDs::bypassMode };

    const juce::String kDefaultPresetName { "Mild Drive" };
    const juce::String kDefaultPresetCategory { "Vintage" };
}

PresetManager::PresetManager (juce::AudioProcessorValueTreeState& state) : apvts (state)
{
    for (const auto& row : kFactoryPresets)
    {
        Preset preset;
        preset.name = row.name;
        preset.category = row.category;
        preset.isFactory = true;
        preset.values = { { ParamIDs::drive, row.drive },
                          { ParamIDs::tone, row.tone },
                          { ParamIDs::level, row.level },
                          { ParamIDs::diodeMode, static_cast<float> (row.diodeMode) },
                          { ParamIDs::oversampling, static_cast<float> (row.oversampling) },
                          { ParamIDs::bypassMode, static_cast<float> (row.bypassMode) } };
        presets.push_back (std::move (preset));
    }

    numFactoryPresets = static_cast<int> (presets.size());

    readUserPresets();

    for (size_t i = 0; i < presets.size(); ++i)
    {
        if (presets[i].category == kDefaultPresetCategory && presets[i].name == kDefaultPresetName)
        {
            currentPreset = static_cast<int> (i);
            applyPreset (presets[i]);
            break;
        }
    }
}

void PresetManager::readUserPresets()
{
    const auto path = getPresetsFile();
    const PresetsFile file (path);
    auto contents = file.load();

    switch (contents.state)
    {
        case PresetsFile::Contents::State::missing:
            break;

        case PresetsFile::Contents::State::cannotRead:
            unreadableNotice =
                PresetsFileNotice { PresetsFileNotice::Kind::unreadableAtStart, path, {}, false, contents.reason };
            break;

        case PresetsFile::Contents::State::doesNotParse:
            // An empty file holds nothing to recover.
            if (contents.bytes.getSize() > 0)
                unreadableNotice = PresetsFileNotice {
                    PresetsFileNotice::Kind::unreadableAtStart, path, file.findAsideFile(), false, {}
                };
            break;

        case PresetsFile::Contents::State::parsed:
            presets.insert (presets.end(), contents.parsed.presets.begin(), contents.parsed.presets.end());

            if (! contents.parsed.textAfterRoot)
                lastKnownFile = { std::string (static_cast<const char*> (contents.bytes.getData()),
                                               contents.bytes.getSize()),
                                  std::move (contents.parsed.presets) };

            break;
    }
}

std::optional<PresetsFileNotice> PresetManager::takePresetsFileNotice()
{
    if (unreadableNotice.has_value() && ! unreadableNoticeTaken)
    {
        unreadableNoticeTaken = true;
        auto notice = *unreadableNotice;

        // Another copy may have taken the foreseen name since.
        if (! notice.kept && notice.keptAs != juce::File())
            notice.keptAs = PresetsFile (notice.file).findAsideFile();

        return notice;
    }

    return std::exchange (writeFailedNotice, std::nullopt);
}

PresetManager::~PresetManager()
{
    if (! unsavedChanges.empty())
        saveToDisk();
}

void PresetManager::applyPreset (const Preset& preset)
{
    for (const auto& [id, value] : preset.values)
        if (auto* parameter = apvts.getParameter (id))
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

void PresetManager::loadPreset (int index)
{
    if (index < 0 || index >= static_cast<int> (presets.size()))
        return;

    currentPreset = index;
    applyPreset (presets[static_cast<size_t> (index)]);
}

void PresetManager::loadFactoryPreset (int index)
{
    if (index < 0 || index >= numFactoryPresets)
        return;

    currentPreset = index;
    applyPreset (presets[static_cast<size_t> (index)]);
}

int PresetManager::countUserPresetsNamed (const juce::String& name) const
{
    return static_cast<int> (std::count_if (presets.begin() + numFactoryPresets, presets.end(),
                                            [&name] (const Preset& preset) { return preset.name == name; }));
}

PresetManager::Preset PresetManager::presetOfCurrentValues (const juce::String& name) const
{
    Preset preset;
    preset.name = name;

    for (const auto& id : kPresetParamIDs)
        if (auto* raw = apvts.getRawParameterValue (id))
            preset.values[id] = raw->load();

    return preset;
}

PresetsFile::Change PresetManager::changeOfUserPreset (int index) const
{
    const auto& preset = presets[static_cast<size_t> (index)];

    PresetsFile::Change change;
    change.before = preset;
    change.nameWasUnique = countUserPresetsNamed (preset.name) == 1;
    change.occurrence = static_cast<int> (std::count_if (
        presets.begin() + numFactoryPresets, presets.begin() + index,
        [&preset] (const Preset& other) { return other.name == preset.name && other.values == preset.values; }));
    return change;
}

void PresetManager::replaceUserPreset (int index, Preset preset)
{
    auto change = changeOfUserPreset (index);
    change.after = preset;
    presets[static_cast<size_t> (index)] = std::move (preset);
    currentPreset = index;

    unsavedChanges.push_back (std::move (change));
    saveToDisk();
}

void PresetManager::savePreset (const juce::String& name)
{
    auto preset = presetOfCurrentValues (name);

    const auto first = std::find_if (presets.begin() + numFactoryPresets, presets.end(),
                                     [&name] (const Preset& existing) { return existing.name == name; });

    if (first != presets.end())
    {
        replaceUserPreset (static_cast<int> (first - presets.begin()), std::move (preset));
        return;
    }

    PresetsFile::Change change;
    change.after = preset;
    presets.push_back (std::move (preset));
    currentPreset = static_cast<int> (presets.size()) - 1;

    unsavedChanges.push_back (std::move (change));
    saveToDisk();
}

void PresetManager::overwritePreset (int index)
{
    if (index < numFactoryPresets || index >= static_cast<int> (presets.size()))
        return;

    replaceUserPreset (index, presetOfCurrentValues (presets[static_cast<size_t> (index)].name));
}

void PresetManager::deletePreset (int index)
{
    if (index < numFactoryPresets || index >= static_cast<int> (presets.size()))
        return;

    unsavedChanges.push_back (changeOfUserPreset (index));
    presets.erase (presets.begin() + index);
    currentPreset = numFactoryPresets > 0 ? numFactoryPresets - 1 : 0;
    saveToDisk();
}

juce::File PresetManager::getPresetsFile() const
{
    auto folder =
        juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("Kelvara/Tarnhowl2");
    folder.createDirectory();
    return folder.getChildFile ("presets.xml");
}

void PresetManager::saveToDisk() const
{
    const auto file = getPresetsFile();
    const auto result = PresetsFile (file).write (
        unsavedChanges, { presets.cbegin() + numFactoryPresets, presets.cend() }, &lastKnownFile);

    switch (result.outcome)
    {
        case PresetsFile::WriteResult::Outcome::written:
            unsavedChanges.clear();
            writesFailing = false;
            writeFailedNotice.reset();

            if (unreadableNotice.has_value() && ! unreadableNotice->kept && result.keptAside != juce::File())
            {
                unreadableNotice->keptAs = result.keptAside;
                unreadableNotice->kept = true;
            }

            break;

        case PresetsFile::WriteResult::Outcome::deferred:
            break;

        case PresetsFile::WriteResult::Outcome::failed:
            if (! std::exchange (writesFailing, true))
                writeFailedNotice =
                    PresetsFileNotice { PresetsFileNotice::Kind::writeFailed, file, {}, false, result.reason };

            break;
    }
}
