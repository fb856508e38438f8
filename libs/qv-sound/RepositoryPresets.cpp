#include "sound/Repository.h"

#include "sound/items/ItemFactory.h"
#include "sound/items/presets/ControllerAssignments.h"
#include "sound/items/presets/Preset.h"
#include "sound/items/presets/PresetChunkItem.h"
#include "sound/items/presets/SoundInfoItem.h"
#include "sound/items/subtrees/EncryptionItem.h"

namespace QV::SOUND {
namespace {

template <class T>
T* ifLoaded(T* item) {
    return item && !item->isPlaceholder() ? item : nullptr;
}

Preset* presetOf(const HItem& handle) {
    return dynamic_cast<Preset*>(ItemAccessor::itemOf(handle));
}

Preset* loadedPresetOf(const HItem& handle) {
    return ifLoaded(presetOf(handle));
}

template <class T>
T* partOf(const Preset* preset, std::uint32_t key) {
    return preset ? preset->childWithKey<T>(key) : nullptr;
}

/// The chunk lies under the content item itself until that is compressed, and then under its stored root.
PresetChunk* chunkOf(const Preset* preset) {
    const auto* content = partOf<SubtreeItem>(preset, Preset::contentKey);
    if (!content) return nullptr;
    const Item& storedRoot = content->storedRoot();
    const Item* holder = content->childCount() > 0 ? content : &storedRoot;
    auto* item = ifLoaded(dynamic_cast<PresetChunkItem*>(holder->childAt(0)));
    return item ? &item->chunk : nullptr;
}

} // namespace

HPreset Repository::addPreset(HItem parent) {
    Item* const holder = ifLoaded(itemOf(parent));
    if (!holder) return HPreset();
    std::unique_ptr<Item> preset = createItem(TypeId::Preset);
    const HPreset handle{HItem(preset.get())};
    return handle.isValid() && holder->addChild(std::move(preset)) ? handle : HPreset();
}

const Uuid* Repository::itemUuid(HItem item) const {
    return item.isValid() ? &itemOf(item)->id() : nullptr;
}

bool Repository::isFactoryPreset(HItem preset) const {
    const Preset* loaded = loadedPresetOf(preset);
    return loaded && loaded->isFactory;
}

std::uint32_t Repository::presetAuthoringApp(HItem preset) const {
    const Preset* loaded = loadedPresetOf(preset);
    return loaded ? loaded->authoringAppId : 0;
}

bool Repository::setPresetAuthoringApp(HItem preset, std::uint32_t appId, GP::Version version) {
    Preset* loaded = loadedPresetOf(preset);
    if (!loaded) return false;
    loaded->isFactory = false;
    loaded->authoringAppId = appId;
    loaded->authoringAppVersion = std::move(version);
    return true;
}

SoundMetadata* Repository::soundMetadata(HItem preset) const {
    auto* description = ifLoaded(partOf<SoundInfoItem>(loadedPresetOf(preset), Preset::descriptionKey));
    return description ? &description->metadata : nullptr;
}

void Repository::setSoundMetadata(HItem preset, const SoundMetadata& metadata) {
    if (SoundMetadata* held = soundMetadata(preset)) *held = metadata;
}

bool Repository::setSoundName(HItem preset, std::string name) {
    auto* description = ifLoaded(partOf<SoundInfoItem>(presetOf(preset), Preset::descriptionKey));
    if (!description) return false;
    description->metadata.soundName = std::move(name);
    return true;
}

ControllerAssignmentData* Repository::controllerAssignments(HItem preset) const {
    auto* item = ifLoaded(partOf<ControllerAssignments>(loadedPresetOf(preset), Preset::assignmentsKey));
    return item ? &item->assignments : nullptr;
}

bool Repository::setContentCompressed(HItem preset, bool compressed) {
    auto* content = ifLoaded(partOf<SubtreeItem>(loadedPresetOf(preset), Preset::contentKey));
    return content && content->setCompressed(compressed);
}

bool Repository::setPresetChunkWriter(HItem preset, BinaryChunk::Writer writer, bool deferred) {
    const auto* content = partOf<EncryptionItem>(presetOf(preset), Preset::contentKey);
    PresetChunk* chunk = chunkOf(presetOf(preset));
    if (!chunk || !writer || (content && content->isEnciphered())) return false;
    if (!deferred) return chunk->fill(writer);
    chunk->setWriter(std::move(writer));
    return true;
}

bool Repository::readPresetChunk(HItem preset, const BinaryChunk::Reader& reader) const {
    const PresetChunk* chunk = chunkOf(loadedPresetOf(preset));
    return chunk && reader && chunk->readBytes(reader);
}

} // namespace QV::SOUND
