/*
 * Changes the tree item by item and gives access to the parts of a preset. The preset operations
 * go from the handle to the preset, from there to a child under a fixed key, and then to that
 * child's data. The small helpers for these steps pass null along, so a failure at one step comes
 * out at the end as false, null or 0. Operations that move items check first that the item hangs
 * in the right tree.
 */
#include "sound/Repository.h"

#include "sound/items/ItemFactory.h"
#include "sound/items/RepositoryRoot.h"
#include "sound/items/presets/ControllerAssignments.h"
#include "sound/items/presets/Preset.h"
#include "sound/items/presets/PresetChunkItem.h"
#include "sound/items/presets/SoundInfoItem.h"
#include "sound/items/subtrees/EncryptionItem.h"

namespace QV::SOUND {
namespace {

// Turns a placeholder into null, so that callers have a single case to test for.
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
    // A content item with children is the holder itself; at a count of 0 the search moves to the
    // stored root. Only the first child is looked at, and it must be a loaded `PresetChunkItem`.
    const Item* holder = content->childCount() > 0 ? content : &storedRoot;
    auto* item = ifLoaded(dynamic_cast<PresetChunkItem*>(holder->childAt(0)));
    return item ? &item->chunk : nullptr;
}

} // namespace

HPreset Repository::addPreset(HItem parent) {
    Item* const holder = ifLoaded(itemOf(parent));
    if (!holder) return HPreset();
    std::unique_ptr<Item> preset = createItem(TypeId::Preset);
    // Goes through `HItem` to get the checked constructor, so the handle is empty if no preset was
    // made. It is taken before the move below, which leaves `preset` null.
    const HPreset handle{HItem(preset.get())};
    return handle.isValid() && holder->addChild(std::move(preset)) ? handle : HPreset();
}

bool Repository::replaceItem(HItem replaced, Repository& other, HItem item) {
    const Item* const old = itemOf(replaced);
    Item* const moved = itemOf(item);
    Item* const parent = old ? old->parent() : nullptr;
    Item* const source = moved ? moved->parent() : nullptr;
    // All checks come before the detach, so that a refusal leaves both trees alone. Within one
    // tree the moved item could contain the replaced one, and detaching it would take `parent`
    // along.
    if (&other == this || !parent || !source || !holds(old) || !other.holds(moved)) return false;
    return parent->replace(old, source->detach(moved)) != nullptr;
}

bool Repository::removeItem(HItem item) {
    const Item* const removed = itemOf(item);
    Item* const parent = removed ? removed->parent() : nullptr;
    // The root has no parent and is refused by that, since `holds` would accept it. The detached
    // item is destroyed at the end of this statement.
    return parent && holds(removed) && parent->detach(removed) != nullptr;
}

bool Repository::isEmpty() const {
    return root_->childCount() == 0;
}

// Climbs to the topmost item and compares it with the root, so the cost grows with the depth and
// not with the size of the tree. Null is not held.
bool Repository::holds(const Item* item) const {
    while (item && item->parent())
        item = item->parent();
    return item == root_.get();
}

Result Repository::writeAlone(HItem preset, GP::Stream& stream) {
    Item* const item = presetOf(preset);
    Item* const parent = item ? item->parent() : nullptr;
    if (!parent) return Result::Failed;

    // The siblings that follow it are taken off too, so that it goes back to its place among them.
    std::vector<std::pair<std::uint32_t, const Item*>> following;
    for (bool after = false; const auto& [key, child] : parent->children()) {
        // Tested before `after` is updated, so the preset itself is not listed. For children A, B,
        // C, D and preset B the list is C, D. It is completed before anything is detached, because
        // detaching changes the children being walked.
        if (after) following.emplace_back(key, child.get());
        after = after || child.get() == item;
    }
    // Must be asked while the item is still a child of this parent.
    const std::uint32_t key = parent->childKey(item);
    std::unique_ptr<Item> moved = parent->detach(item);
    std::vector<std::pair<std::uint32_t, std::unique_ptr<Item>>> held;
    for (const auto& [siblingKey, sibling] : following)
        held.emplace_back(siblingKey, parent->detach(sibling));

    Repository alone;
    // The temporary root takes this root's id, so the written tree carries the same one.
    alone.root_->setId(root_->id());
    alone.root_->attach(0, std::move(moved));
    const Result result = alone.write(stream);

    // Runs whatever the result is, and must come before `alone` is destroyed, which would take the
    // preset with it. With B taken out of A, B, C, D, only A is left here; attaching B, then C and
    // D, restores the order.
    parent->attach(key, alone.root_->detach(item));
    for (auto& [siblingKey, sibling] : held)
        parent->attach(siblingKey, std::move(sibling));
    return result;
}

// The pointer leads into the item, so it ends with it.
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

// The pointer leads into the description item: changes made through it are changes to the tree,
// and it must not be kept beyond the life of that item.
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
    // Null for content that is not an `EncryptionItem`, which then counts as not enciphered.
    const auto* content = partOf<EncryptionItem>(presetOf(preset), Preset::contentKey);
    PresetChunk* chunk = chunkOf(presetOf(preset));
    if (!chunk || !writer || (content && content->isEnciphered())) return false;
    // Here the answer tells whether the chunk was filled. In the deferred case below, true means
    // only that the writer was stored.
    if (!deferred) return chunk->fill(writer);
    chunk->setWriter(std::move(writer));
    return true;
}

bool Repository::readPresetChunk(HItem preset, const BinaryChunk::Reader& reader) const {
    const PresetChunk* chunk = chunkOf(loadedPresetOf(preset));
    return chunk && reader && chunk->readBytes(reader);
}

} // namespace QV::SOUND
