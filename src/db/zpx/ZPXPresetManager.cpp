/*
 * Moves the component's sound between preset files, the host's project stream and the compare slot
 * that is not shown. captureSlot and applySlot carry it between the component and a SlotRecord,
 * slotToMap and slotFromMap between a SlotRecord and the map that a project stores. The controller
 * maps travel with files and projects but not with a compare slot. Loading checks its input first
 * and lets the component accept the state before the manager's own members change.
 */
#include "fxf/db/zpx/ZPXPresetManager.h"

#include "fxf/comp/Component.h"
#include "fxf/db/PresetFiles.h"
#include "fxf/db/value/Packing.h"
#include "fxf/db/value/StateKeys.h"
#include "fxf/db/zpx/ZPXKeys.h"
#include "fxf/db/zpx/ZPXPresetFile.h"
#include "gp/storage/Stream.h"
#include "gp/text/Utf.h"

#include <cstdint>
#include <string>

namespace QV::FXF::DB {
namespace {

using COMP::StateMode;

constexpr std::uint32_t controllerMapsMessage = 34;

/// A project holds the maps one level deeper than a file does, and must still be readable then.
bool fitsIntoProject(const PresetValueMap& controllerMaps) {
    // Packs the maps under one more key, as getState does, and sees whether the result unpacks
    // again: maps nested three deep are tried at four. The unpacked copy is thrown away.
    return PresetValueMap().unpackFrom(packedBytes(PresetValueMap{{StateKey::controllerMaps, controllerMaps}}));
}

std::optional<Preset> readPresetInfo(const PresetValueMap& slot) {
    const auto* info = slot.getIf<PresetValueMap>(StateKey::presetInfo);
    if (!info) return std::nullopt;
    bool isFactory = false;
    std::string name;
    std::string filename;
    // All three values are required, so an entry that lacks one is refused as a whole. Index and
    // uuid are not stored and come back with their defaults.
    if (!info->findBool(StateKey::isFactory, isFactory) || !info->findText(StateKey::name, name) ||
        !info->findText(StateKey::filename, filename))
        return std::nullopt;
    return Preset{.isFactory = isFactory, .isEmpty = false, .name = name, .path = GP::utf8ToPath(filename), .uuid = {}};
}

} // namespace

// A file that cannot be loaded ends in throwMissingFile, and the lines after it rely on that call
// not returning. False means that the file was read but its maps or its state were refused.
bool ZPXPresetManager::loadPresetFile(const std::filesystem::path& path) {
    auto file = loadZPXPresetFile(path);
    if (!file) throwMissingFile();
    PresetValue state;
    // Both tests stand before loadState, because that call is the first to change what is heard.
    if (!fitsIntoProject(file->controllerAssignments) || !unpackPresetValue(file->componentState, state)) return false;
    if (!component().loadState(state, StateMode::Preset)) return false;

    // A file without assignments leaves the present maps in place instead of clearing them.
    if (!file->controllerAssignments.empty()) {
        controllerMaps_ = std::move(file->controllerAssignments);
        setControllerAssignmentsPending(true);
    }
    onFileLoaded(path);
    return true;
}

bool ZPXPresetManager::writePresetFile(const std::filesystem::path& path) {
    const PresetDatabaseConfig& config = PresetDatabase::config();
    ZPXPresetFile file{.metadata = metadataFor(presetNameOf(path)),
                       .controllerAssignments = controllerMaps_,
                       .pluginId = {.vstMagic = config.vst2Id, .pluginName = config.productName}};
    // The component's state is packed first, so that a component that refuses to give it leaves
    // the file on disk untouched.
    return packComponentState(file) && saveZPXPresetFile(file, path);
}

PresetValueMap ZPXPresetManager::metadataFor(const std::string& name) {
    const PresetCatalog& catalog = database().catalog();
    PresetValueMap metadata;
    metadata.setString(MetadataKey::vendor, PresetDatabase::config().vendor);
    metadata.setString(MetadataKey::name, name);
    metadata.setStringList(MetadataKey::bankChain, catalog.bankChain);
    // The value is a list of lists. This one has a single entry, which pairs the type with its
    // subtype.
    metadata.setStringLists(MetadataKey::types, {{catalog.type, catalog.subtype}});
    metadata.setString(MetadataKey::deviceType, DeviceType::effect);
    return metadata;
}

bool ZPXPresetManager::packComponentState(ZPXPresetFile& file) const {
    PresetValue state;
    if (!component().saveState(state, StateMode::Preset)) return false;
    file.componentState = packedBytes(state);
    return true;
}

bool ZPXPresetManager::getState(GP::Stream& stream) {
    // The active slot has no stored record, so it is captured from the component at this moment;
    // the other one is written as it was last kept. When the capture fails, nothing goes into the
    // stream.
    const auto current = captureSlot(StateMode::Host);
    if (!current) return false;
    const PresetValueMap state{{StateKey::presetState, slotToMap(*current)},
                               {StateKey::cachedPresetState, slotToMap(cachedSlot_)},
                               {StateKey::selectedPresetCache, static_cast<std::int64_t>(activeSlot())},
                               {StateKey::controllerMaps, controllerMaps_}};
    writePackedValue(state, stream);
    return stream.ok();
}

bool ZPXPresetManager::setState(GP::Stream& stream) {
    const auto value = readPackedValue(stream);
    // Null both when the stream held no readable value and when the value is not a map.
    const auto* state = value ? value->getIf<PresetValueMap>() : nullptr;
    if (!state) return false;

    // All of the record is read before any of it is applied, and the component takes its state whole or not at all,
    // so that a refused record changes nothing.
    const auto current = slotFromMap(state->getIf<PresetValueMap>(StateKey::presetState));
    auto cached = slotFromMap(state->getIf<PresetValueMap>(StateKey::cachedPresetState));
    std::int64_t slotNumber = 0;
    const auto active =
        state->findInteger(StateKey::selectedPresetCache, slotNumber) ? toCompareSlot(slotNumber) : std::nullopt;
    // applySlot has to stay last in this condition: it is the one term that changes anything, and
    // it is not reached when an earlier one fails.
    if (!current || !cached || !active || !applySlot(*current, StateMode::Host)) return false;

    cachedSlot_ = std::move(*cached);
    // The record does not hold this flag, so it is worked out from the user list as it is now.
    // Otherwise switchSlot could not notice a later deletion.
    cachedSlot_.wasListed = isListedUserPreset(cachedSlot_.entry);
    // The maps are no condition for success: a record without them is still accepted.
    controllerMaps_.assignStringKeyed(state->find(StateKey::controllerMaps));
    setControllerAssignmentsPending(false);
    onProjectRestored(*active);
    return true;
}

bool ZPXPresetManager::copyActiveSlotToOther() {
    // When the component cannot give its state, the other slot becomes an unfilled one, not a copy
    // of something older.
    cachedSlot_ = captureSlot(StateMode::CompareSlot).value_or(SlotRecord{});
    return true;
}

bool ZPXPresetManager::switchSlot() {
    // The capture is made before the exchange, so the two sounds trade places: with A shown and B
    // kept, the cache now holds A, and entered holds B.
    SlotRecord entered = std::exchange(cachedSlot_, captureSlot(StateMode::CompareSlot).value_or(SlotRecord{}));
    // The user's preset was deleted, or moved, while the slot was not shown.
    if (entered.wasListed && !isListedUserPreset(entered.entry))
        entered = {.state = std::move(entered.state), .entry = Preset{}, .changed = true};
    return applySlot(entered, StateMode::CompareSlot);
}

void ZPXPresetManager::pushControllerAssignments() {
    // Empty maps send no message, so the host is not told to clear anything.
    if (!controllerMaps_.empty()) notifyHost(controllerMapsMessage, packedBytes(controllerMaps_));
}

std::optional<ZPXPresetManager::SlotRecord> ZPXPresetManager::captureSlot(StateMode mode) const {
    // Whether the current preset can be deleted serves as the sign that the user list has it.
    SlotRecord slot{.entry = currentEntry(), .changed = component().isChanged(), .wasListed = canDeleteCurrentPreset()};
    if (!component().saveState(slot.state, mode)) return std::nullopt;
    return slot;
}

bool ZPXPresetManager::applySlot(const SlotRecord& slot, StateMode mode) {
    // On refusal the manager is not told of a new sound, so it goes on naming the preset it named
    // before.
    if (!component().loadState(slot.state, mode)) return false;
    onSoundRestored(slot.entry, slot.entry.name, slot.changed);
    return true;
}

PresetValueMap ZPXPresetManager::slotToMap(const SlotRecord& slot) {
    // The path is stored as UTF-8 text, which readPresetInfo turns back into a path.
    const PresetValueMap info{{StateKey::isFactory, slot.entry.isFactory},
                              {StateKey::name, slot.entry.name},
                              {StateKey::filename, GP::pathToUtf8(slot.entry.path)}};
    return {{StateKey::component, slot.state}, {StateKey::presetInfo, info}, {StateKey::isChanged, slot.changed}};
}

std::optional<ZPXPresetManager::SlotRecord> ZPXPresetManager::slotFromMap(const PresetValueMap* map) {
    if (!map) return std::nullopt;
    const PresetValue* state = map->find(StateKey::component);
    const auto entry = readPresetInfo(*map);
    bool changed = false;
    if (!state || !entry || !map->findBool(StateKey::isChanged, changed)) return std::nullopt;
    // wasListed stays false here; setState fills it in for the cached slot.
    return SlotRecord{.state = *state, .entry = *entry, .changed = changed};
}

} // namespace QV::FXF::DB
