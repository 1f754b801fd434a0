/*
 * Holds the factory presets from the constant table followed by the user presets read from the
 * presets file, applies a chosen preset to the parameter tree, and tracks which preset is current
 * and whether the parameters still match it. Each user-preset edit records a PresetsFile::Change
 * in unsavedChanges and then calls saveToDisk, which hands those changes to PresetsFile::write. A
 * successful write clears them, while a deferred or failed write keeps them for the next one.
 * makeCurrent updates the current index and a serial under one lock, so that a Selection taken
 * earlier can tell when either has changed.
 */
#include "PresetManager.h"

#include "ParameterIDs.h"
#include "PresetsFile.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <utility>

namespace
{
    // A factory preset's category is the name of its diode mode.
    struct FactoryPresetRow
    {
        const char* name;
        float drive, tone, level;
        int diodeMode, oversampling, bypassMode;

        // Indexes DiodeMode::kNames by the row's diodeMode, so each row's mode must lie within
        // that array.
        const char* category() const { return DiodeMode::kNames[static_cast<size_t> (diodeMode)]; }
    };

    // clang-format off
    constexpr FactoryPresetRow kFactoryPresets[] = {
        { "Clean Boost", 0.10f, 0.55f, 0.70f, DiodeMode::vintage, OversamplingFactor::x2, BypassMode::soft },
        { "Mild Drive",  0.40f, 0.55f, 0.55f, DiodeMode::vintage, OversamplingFactor::x2, BypassMode::soft },
        { "Full Brakka", 0.85f, 0.65f, 0.50f, DiodeMode::vintage, OversamplingFactor::x4, BypassMode::soft },
        { "Clean Boost", 0.12f, 0.60f, 0.65f, DiodeMode::modern,  OversamplingFactor::x2, BypassMode::soft },
        { "Mild Drive",  0.45f, 0.60f, 0.50f, DiodeMode::modern,  OversamplingFactor::x2, BypassMode::soft },
        { "Full Brakka", 0.90f, 0.70f, 0.45f, DiodeMode::modern,  OversamplingFactor::x4, BypassMode::soft },
        { "Clean Boost", 0.15f, 0.50f, 0.65f, DiodeMode::open,    OversamplingFactor::x2, BypassMode::soft },
        { "Mild Drive",  0.50f, 0.55f, 0.55f, DiodeMode::open,    OversamplingFactor::x2, BypassMode::soft },
        { "Full Brakka", 0.95f, 0.60f, 0.50f, DiodeMode::open,    OversamplingFactor::x4, BypassMode::soft },
    };
    // clang-format on

    // What a saved preset stores; "bypass" is deliberately not among them.
    const juce::StringArray kPresetParamIDs { ParamIDs::drive,     ParamIDs::tone,         ParamIDs::level,
                                              ParamIDs::diodeMode, ParamIDs::oversampling, ParamIDs::bypassMode };

    // Nine with the table as it stands, three rows per diode mode.
    constexpr int kNumFactoryPresets = static_cast<int> (std::size (kFactoryPresets));

    // Each name occurs once per mode, so the default is matched on its name and its category
    // together.
    const juce::String kDefaultPresetName { "Mild Drive" };
    const juce::String kDefaultPresetCategory { DiodeMode::kNames[DiodeMode::vintage] };

    // A value counts as the stored one within this; the parameters' steps
    // are 0.001 apart, so only rounding is forgiven.
    constexpr float kSameValueTolerance = 1.0e-6f;

    PresetRecord factoryPreset (int index)
    {
        // The index is not checked here; every caller bounds it first.
        const auto& row = kFactoryPresets[static_cast<size_t> (index)];

        PresetRecord preset;
        preset.name = row.name;
        preset.category = row.category();
        preset.isFactory = true;
        // Values are raw parameter values, not normalised ones; the choice indices are stored as
        // floats.
        preset.values = { { ParamIDs::drive, row.drive },
                          { ParamIDs::tone, row.tone },
                          { ParamIDs::level, row.level },
                          { ParamIDs::diodeMode, static_cast<float> (row.diodeMode) },
                          { ParamIDs::oversampling, static_cast<float> (row.oversampling) },
                          { ParamIDs::bypassMode, static_cast<float> (row.bypassMode) } };
        return preset;
    }

    // The changes that the parameter tree reports while a preset is applied
    // are that preset's own.
    struct PresetChangeScope
    {
        // A count rather than a flag, so nested scopes work; other threads read it atomically
        // through isPresetChangeInProgress.
        explicit PresetChangeScope (std::atomic<int>& counterToUse) : counter (counterToUse) { ++counter; }
        ~PresetChangeScope() { --counter; }

        std::atomic<int>& counter;
    };
}

PresetManager::PresetManager (juce::AudioProcessorValueTreeState& state) : apvts (state)
{
    for (int index = 0; index < kNumFactoryPresets; ++index)
        presets.push_back (factoryPreset (index));

    // Factory presets come first, so any index below this count is a factory preset, and user
    // presets follow.
    numFactoryPresets = static_cast<int> (presets.size());

    readUserPresets();

    for (size_t i = 0; i < presets.size(); ++i)
    {
        // Factory entries come first, so the vintage "Mild Drive" at index 1 is found before any
        // user preset with the same name and category.
        if (presets[i].category == kDefaultPresetCategory && presets[i].name == kDefaultPresetName)
        {
            makeCurrent (static_cast<int> (i));
            // Applied directly rather than through loadPreset, so no change message is sent during
            // construction.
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

    // A missing file raises no notice; the first successful write creates it.
    switch (contents.state)
    {
        case PresetsFile::Contents::State::missing:
            break;

        case PresetsFile::Contents::State::cannotRead:
            // Nothing is copied aside here, so keptAs stays empty.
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
            // User presets are appended after the factory ones, keeping the factory indices
            // unchanged.
            presets.insert (presets.end(), contents.parsed.presets.begin(), contents.parsed.presets.end());

            // A snapshot is kept only when the text is one whole document. A later write whose
            // bytes still match can then skip parsing, while text after the root is parsed again
            // and kept aside.
            if (! contents.parsed.textAfterRoot)
                lastKnownFile = { std::string (static_cast<const char*> (contents.bytes.getData()),
                                               contents.bytes.getSize()),
                                  std::move (contents.parsed.presets) };

            break;
    }
}

std::optional<PresetsFileNotice> PresetManager::takePresetsFileNotice()
{
    // The unreadable notice takes precedence and is returned at most once per instance.
    if (unreadableNotice.has_value() && ! unreadableNoticeTaken)
    {
        unreadableNoticeTaken = true;
        auto notice = *unreadableNotice;

        // Another copy may have taken the foreseen name since.
        if (! notice.kept && notice.keptAs != juce::File())
            notice.keptAs = PresetsFile (notice.file).findAsideFile();

        return notice;
    }

    // Exchanging with nullopt empties the notice, so it is returned only once per run of failures.
    return std::exchange (writeFailedNotice, std::nullopt);
}

PresetManager::~PresetManager()
{
    // The list is non-empty whenever the last write failed or was deferred, because it is cleared
    // only on the written outcome.
    if (! unsavedChanges.empty())
        saveToDisk();
}

void PresetManager::applyPreset (const Preset& preset)
{
    // The scope spans every setValueNotifyingHost call, so listeners that are notified see the
    // count above zero.
    const PresetChangeScope presetChange (presetChangesInProgress);

    for (const auto& [id, value] : preset.values)
        if (auto* parameter = apvts.getParameter (id))
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

void PresetManager::loadPreset (int index)
{
    if (index < 0 || index >= static_cast<int> (presets.size()))
        return;

    makeCurrent (index);
    applyPreset (presets[static_cast<size_t> (index)]);
    currentPresetChanges.sendChangeMessage();
}

void PresetManager::loadFactoryPreset (int index)
{
    // Bounded by both counts, so the table is read only where the list also holds factory presets.
    if (index < 0 || index >= std::min (numFactoryPresets, kNumFactoryPresets))
        return;

    makeCurrent (index);
    // Built from the constant table rather than the list, which a host's thread must not read.
    applyPreset (factoryPreset (index));
    currentPresetChanges.sendChangeMessage();
}

void PresetManager::makeCurrent (int index)
{
    // The lock pairs the index and the serial, so getSelection never sees one without the other.
    const std::lock_guard<std::mutex> lock (selectionLock);
    currentPreset = index;
    // The serial grows even when the index stays the same. After saving over user preset 12, an
    // older Selection naming 12 is no longer still selected.
    ++selectionSerial;

    // Selecting a user preset leaves the last factory program in place for the host.
    if (index >= 0 && index < numFactoryPresets)
        currentProgram = index;
}

PresetManager::Selection PresetManager::getSelection() const
{
    const std::lock_guard<std::mutex> lock (selectionLock);
    return { currentPreset.load(), selectionSerial };
}

bool PresetManager::isStillSelected (const Selection& selection) const
{
    const auto now = getSelection();
    return now.index == selection.index && now.serial == selection.serial;
}

juce::String PresetManager::getFactoryProgramName (int index)
{
    if (index < 0 || index >= kNumFactoryPresets)
        return {};

    const auto& row = kFactoryPresets[static_cast<size_t> (index)];
    return juce::String (row.category()) + " " + row.name;
}

bool PresetManager::isPresetDirty() const
{
    const int index = currentPreset.load();

    // An index outside the list counts as not dirty.
    if (index < 0 || index >= static_cast<int> (presets.size()))
        return false;

    // Compared as applying the preset would leave each value: limited to the
    // parameter's range and snapped to its steps.
    for (const auto& [id, stored] : presets[static_cast<size_t> (index)].values)
    {
        // Bypassing is playing the pedal, not changing the preset, even where
        // a hand-edited file stores it.
        if (id == ParamIDs::bypass)
            continue;

        auto* parameter = apvts.getParameter (id);
        auto* raw = apvts.getRawParameterValue (id);

        if (parameter == nullptr || raw == nullptr)
            continue;

        // The value is round-tripped through the normalised range, so a stored value outside the
        // range or between steps compares as the tree would hold it.
        const float applied = parameter->convertFrom0to1 (parameter->convertTo0to1 (stored));

        // Written in negated form so that a NaN difference counts as dirty.
        if (! (std::abs (raw->load() - applied) <= kSameValueTolerance))
            return true;
    }

    return false;
}

int PresetManager::countUserPresetsNamed (const juce::String& name) const
{
    // Only user presets are counted, starting after the factory block.
    return static_cast<int> (std::count_if (presets.begin() + numFactoryPresets, presets.end(),
                                            [&name] (const Preset& preset) { return preset.name == name; }));
}

PresetManager::Preset PresetManager::presetOfCurrentValues (const juce::String& name) const
{
    Preset preset;
    preset.name = name;

    // Only the six IDs in kPresetParamIDs are stored; an ID the tree lacks is skipped.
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
    // When the exact before-preset is not found on disk, apply falls back to the first preset of
    // that name, but only if the name was unique here.
    change.nameWasUnique = countUserPresetsNamed (preset.name) == 1;
    // Counts the earlier user presets with the same name and values. With two identical "Lead"
    // presets, the second has occurrence 1, so apply targets the second match on disk.
    change.occurrence = static_cast<int> (std::count_if (
        presets.begin() + numFactoryPresets, presets.begin() + index,
        [&preset] (const Preset& other) { return other.name == preset.name && other.values == preset.values; }));
    return change;
}

void PresetManager::replaceUserPreset (int index, Preset preset)
{
    // The change is taken before the list is modified, because it must describe the preset being
    // replaced.
    auto change = changeOfUserPreset (index);
    change.after = preset;
    presets[static_cast<size_t> (index)] = std::move (preset);
    makeCurrent (index);

    unsavedChanges.push_back (std::move (change));
    saveToDisk();
    currentPresetChanges.sendChangeMessage();
}

void PresetManager::savePreset (const juce::String& name)
{
    auto preset = presetOfCurrentValues (name);

    // Only user presets are searched, so saving under a factory name such as "Mild Drive" creates
    // a user preset.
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
    makeCurrent (static_cast<int> (presets.size()) - 1);

    unsavedChanges.push_back (std::move (change));
    saveToDisk();
    currentPresetChanges.sendChangeMessage();
}

void PresetManager::overwritePreset (int index)
{
    // Factory and out-of-range indices are refused.
    if (index < numFactoryPresets || index >= static_cast<int> (presets.size()))
        return;

    // The existing name is kept, even when other user presets share it.
    replaceUserPreset (index, presetOfCurrentValues (presets[static_cast<size_t> (index)].name));
}

void PresetManager::deletePreset (int index)
{
    if (index < numFactoryPresets || index >= static_cast<int> (presets.size()))
        return;

    // The change is recorded before the erase, while the preset is still at this index.
    unsavedChanges.push_back (changeOfUserPreset (index));
    presets.erase (presets.begin() + index);
    // The last factory preset becomes current without being applied, so isPresetDirty then
    // compares the untouched parameters against it.
    makeCurrent (numFactoryPresets > 0 ? numFactoryPresets - 1 : 0);
    saveToDisk();
    currentPresetChanges.sendChangeMessage();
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
    // Only the user presets go to the file; the snapshot pointer lets write reuse and refresh
    // lastKnownFile.
    const auto result = PresetsFile (file).write (
        unsavedChanges, { presets.cbegin() + numFactoryPresets, presets.cend() }, &lastKnownFile);

    switch (result.outcome)
    {
        case PresetsFile::WriteResult::Outcome::written:
            unsavedChanges.clear();
            writesFailing = false;
            writeFailedNotice.reset();

            // The location of the aside copy of an unreadable file is recorded once, so the
            // pending notice can name it.
            if (unreadableNotice.has_value() && ! unreadableNotice->kept && result.keptAside != juce::File())
            {
                unreadableNotice->keptAs = result.keptAside;
                unreadableNotice->kept = true;
            }

            break;

        case PresetsFile::WriteResult::Outcome::deferred:
            break;

        case PresetsFile::WriteResult::Outcome::failed:
            // exchange returns the previous flag, so only the first failure of a run creates a
            // notice.
            if (! std::exchange (writesFailing, true))
                writeFailedNotice =
                    PresetsFileNotice { PresetsFileNotice::Kind::writeFailed, file, {}, false, result.reason };

            break;
    }
}
