#include "fxf/db/qvs/QVSPresetManager.h"

#include "fxf/comp/Component.h"
#include "fxf/db/PresetFiles.h"
#include "fxf/db/qvs/QVSPresetFile.h"
#include "sound/Library.h"
#include "sound/Repository.h"
#include "sound/support/MemoryStreams.h"
#include "sound/support/StreamAccess.h"

namespace QV::FXF::DB {
namespace {

using COMP::StateMode;

constexpr std::uint32_t stateVersion = 2;
constexpr std::uint32_t firstStateVersionWithEntry = 2;
/// The slots of earlier versions have another layout, and are skipped.
constexpr std::uint32_t slotVersion = 3;

constexpr std::uint32_t effectDeviceFlag = 2;
constexpr std::uint32_t controllerAssignmentsMessage = 17;

} // namespace

/// What follows the tree in a state record.
struct QVSPresetManager::RecordTail {
    std::uint32_t slotVersion;
    CompareSlot activeSlot;
    SlotBuffer otherSlot;
    std::optional<Preset> entry; ///< Only in later versions.
    std::string name;
};

QVSPresetManager::QVSPresetManager(COMP::Component& component)
    : PresetManager(component), repository_(createRepository()) {}

QVSPresetManager::~QVSPresetManager() = default;

bool QVSPresetManager::loadPresetFileImpl(const std::filesystem::path& path, bool keepHost,
                                          std::optional<SOUND::Uuid> id) {
    auto repository = createRepository();
    if (!isSuccess(repository->readFile(path))) throwMissingFile();
    const SOUND::HPreset preset = presetOfRow(*repository, id);
    if (!applyRepository(std::move(repository), preset, StateMode::Preset)) return false;
    setControllerAssignmentsPending(!keepHost);
    onFileLoaded(path, *repository_->itemUuid(preset_));
    return true;
}

bool QVSPresetManager::applyRepository(std::unique_ptr<SOUND::Repository> repository, SOUND::HPreset preset,
                                       StateMode mode) {
    if (!preset.isValid()) return false;
    repository->setContentCompressed(preset, true);
    if (!component().loadPreset(*repository, preset, mode)) return false;
    repository_ = std::move(repository);
    preset_ = preset;
    return true;
}

SOUND::HPreset QVSPresetManager::ownPreset() {
    if (!preset_.isValid()) preset_ = repository_->addPreset(repository_->root());
    return preset_;
}

bool QVSPresetManager::storeComponentState() {
    const SOUND::HPreset preset = ownPreset();
    const SOUND::AuthoringInfo& author = SOUND::authoringInfo();
    repository_->setContentCompressed(preset, true);
    repository_->setPresetAuthoringApp(preset, author.appId(), author.appVersion());
    return component().savePreset(*repository_, preset, StateMode::Host);
}

bool QVSPresetManager::writePresetFile(const std::filesystem::path& path) {
    if (!storeComponentState()) return false;
    SOUND::SoundMetadata* metadata = repository_->soundMetadata(preset_);
    if (!metadata) return false;

    const PresetCatalog& catalog = database().catalog();
    metadata->soundName = presetNameOf(path);
    metadata->setBankPath(catalog.bankChain);
    metadata->addType(catalog.type);
    metadata->addSubtype(catalog.type, catalog.subtype);
    metadata->setFlags(effectDeviceFlag);
    return writeOver(path);
}

bool QVSPresetManager::writeOver(const std::filesystem::path& path) {
    // The tree in memory may be a project's, which kept this preset alone, or an older read of the file: the rest of
    // the file is taken as it is now. A new file, or one that cannot be read, holds the sound alone: the other items
    // of the file that it came from stay there. The lock keeps other processes' saves from coming between the read
    // and the write, where they would be undone.
    const auto lock = lockPresetFile(path);
    if (!lock) return false;
    auto file = createRepository();
    if (!isSuccess(file->readFile(path))) file = createRepository();
    SOUND::HPreset replaced = findOwnPreset(*file, savedPresetId());
    // A sound whose preset has left the file goes back into it beside the others, which nobody asked to replace. A
    // sound from elsewhere takes the file's name, which all of the application's presets in it bear: it replaces
    // them all, and leaves other applications' presets where they are.
    if (!replaced.isValid() && !cameFrom(path)) replaced = keepFirstOwnPreset(*file);
    if (!replaced.isValid()) replaced = file->addPreset(file->root());
    if (!file->replaceItem(replaced, *repository_, preset_)) return false;
    // The sound has moved into that tree, which is what the file holds from now on.
    repository_ = std::move(file);
    return isSuccess(repository_->writeFile(path));
}

PresetManager::Removal QVSPresetManager::removeFromFile(const Preset& row) {
    std::error_code error;
    if (!std::filesystem::exists(row.path, error)) return error ? Removal::Refused : Removal::NotFound;
    const auto lock = lockPresetFile(row.path);
    auto file = createRepository();
    // What cannot be read may hold another application's presets.
    if (!lock || !isSuccess(file->readFile(row.path))) return Removal::Refused;
    const SOUND::HPreset preset = findOwnPreset(*file, row.uuid);
    if (!preset.isValid()) return Removal::NotFound;
    if (!file->removeItem(preset)) return Removal::Refused;
    if (file->isEmpty()) return PresetManager::removeFromFile(row);
    return isSuccess(file->writeFile(row.path)) ? Removal::Done : Removal::Refused;
}

bool QVSPresetManager::cameFrom(const std::filesystem::path& file) const {
    return currentEntry().path == file || loadedPath() == file;
}

std::optional<SOUND::Uuid> QVSPresetManager::savedPresetId() const {
    if (!preset_.isValid()) return std::nullopt;
    return *repository_->itemUuid(preset_);
}

bool QVSPresetManager::getState(GP::Stream& stream) {
    stream.writeUInt32(stateVersion);
    if (!storeComponentState()) return false;
    // A restore takes the application's first preset, which the sound may not be when its file held several.
    const bool foundFirst = findOwnPreset(*repository_) == preset_;
    if (!isSuccess(foundFirst ? repository_->write(stream) : repository_->writeAlone(preset_, stream))) return false;

    stream.writeUInt32(slotVersion);
    stream.writeUInt32(static_cast<std::uint32_t>(activeSlot()));
    SOUND::writeCount(stream, otherSlot_.size());
    SOUND::writeBlock(stream, otherSlot_);
    currentEntry().write(stream);
    stream.writeUtf16String(presetName());
    return stream.ok();
}

bool QVSPresetManager::setState(GP::Stream& stream) {
    const std::uint32_t version = stream.readUInt32();
    auto repository = createRepository();
    if (version == 0 || !isSuccess(repository->read(stream))) return false;
    // All of the record is read before any of it is applied, so that a refused one changes nothing.
    auto tail = readRecordTail(stream, version);
    const SOUND::HPreset preset = findOwnPreset(*repository);
    if (!tail || !applyRepository(std::move(repository), preset, StateMode::Host)) return false;

    setControllerAssignmentsPending(false);
    pushControllerAssignments();
    if (tail->slotVersion >= slotVersion) otherSlot_ = std::move(tail->otherSlot);
    otherSlotWasListed_ = isListedUserPreset(entryOfSlot(otherSlot_));
    Preset entry = tail->entry ? std::move(*tail->entry) : currentEntry();
    const bool changed = compareWithPresetOf(entry).value_or(true);
    onSoundRestored(std::move(entry), std::move(tail->name), changed);
    onProjectRestored(tail->activeSlot);
    return true;
}

std::optional<QVSPresetManager::RecordTail> QVSPresetManager::readRecordTail(GP::Stream& stream,
                                                                             std::uint32_t recordVersion) {
    const std::uint32_t storedSlotVersion = stream.readUInt32();
    const auto active = toCompareSlot(stream.readUInt32());
    auto other = SOUND::readBlock(stream, stream.readUInt32());
    if (!stream.ok() || storedSlotVersion == 0 || !active || !other) return std::nullopt;

    std::optional<Preset> entry;
    if (recordVersion >= firstStateVersionWithEntry) entry = Preset::read(stream);
    std::string name = stream.readUtf16String();
    if (!stream.ok()) return std::nullopt;
    return RecordTail{storedSlotVersion, *active, std::move(*other), std::move(entry), std::move(name)};
}

std::optional<bool> QVSPresetManager::compareWithPresetOf(const Preset& entry) {
    // Only a listed preset is read, since a project may name any file, and only the one with the entry's id: the
    // file's other presets are other sounds.
    const std::optional<Preset> row = database().findRowOf(entry);
    auto file = createRepository();
    std::optional<bool> differs;
    if (row && isSuccess(file->readFile(row->path)))
        differs = component().adoptPreset(*file, findOwnPreset(*file, row->uuid));
    if (!differs) component().forgetPreset();
    return differs;
}

QVSPresetManager::SlotBuffer QVSPresetManager::captureSlot() const {
    SOUND::ScratchWriter stream;
    if (!component().saveStateToStream(stream, StateMode::CompareSlot)) return {};
    currentEntry().write(stream);
    stream.writeUtf16String(presetName());
    SOUND::writeBool(stream, component().isChanged());
    return {stream.written().begin(), stream.written().end()};
}

Preset QVSPresetManager::entryOfSlot(const SlotBuffer& slot) const {
    SOUND::SpanReader stream(slot);
    if (slot.empty() || !component().acceptsStateInStream(stream)) return {};
    Preset entry = Preset::read(stream);
    return stream.ok() ? entry : Preset{};
}

bool QVSPresetManager::applySlot(const SlotBuffer& slot, SlotUse use) {
    // The sound is applied last, once the rest of the slot has proved readable.
    SOUND::SpanReader stream(slot);
    if (slot.empty() || !component().acceptsStateInStream(stream)) return false;
    Preset entry = Preset::read(stream);
    std::string name = stream.readUtf16String();
    const bool storedChanged = SOUND::readBool(stream);
    if (!stream.ok()) return false;

    SOUND::SpanReader sound(slot);
    if (!component().loadStateFromStream(sound, StateMode::CompareSlot)) return false;
    if (use == SlotUse::Copy) {
        onSoundRestored(std::move(entry), std::move(name), storedChanged);
        return true;
    }
    const std::optional<bool> differs = compareWithPresetOf(entry);
    // The user's preset was deleted, or moved, while the slot was not shown: the slot says what the other one said
    // after the delete, rather than name a preset that it can no longer load, save beside or delete.
    if (!differs && use == SlotUse::EnterListed) {
        entry = Preset{};
        name.clear();
    }
    onSoundRestored(std::move(entry), std::move(name), differs.value_or(true));
    return true;
}

bool QVSPresetManager::copyActiveSlotToOther() {
    otherSlot_ = captureSlot();
    otherSlotWasListed_ = canDeleteCurrentPreset();
    // The copy counts as loaded: its values become the ones that the editor's controls return to.
    applySlot(otherSlot_, SlotUse::Copy);
    return true;
}

bool QVSPresetManager::switchSlot() {
    const bool enteredWasListed = std::exchange(otherSlotWasListed_, canDeleteCurrentPreset());
    return applySlot(std::exchange(otherSlot_, captureSlot()),
                     enteredWasListed ? SlotUse::EnterListed : SlotUse::Enter);
}

void QVSPresetManager::pushControllerAssignments() {
    const auto* assignments = repository_->controllerAssignments(preset_);
    if (!assignments) return;
    SOUND::ScratchWriter stream;
    assignments->write(stream);
    notifyHost(controllerAssignmentsMessage, stream.written());
}

} // namespace QV::FXF::DB
