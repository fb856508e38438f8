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

QVSPresetManager::QVSPresetManager(COMP::Component& component)
    : PresetManager(component), repository_(createRepository()) {}

QVSPresetManager::~QVSPresetManager() = default;

bool QVSPresetManager::loadPresetFileImpl(const std::filesystem::path& path, bool keepHost) {
    auto repository = createRepository();
    if (!isSuccess(repository->readFile(path))) throwMissingFile();
    if (!applyRepository(std::move(repository), StateMode::Preset)) return false;
    setControllerAssignmentsPending(!keepHost);
    onFileLoaded(path);
    return true;
}

bool QVSPresetManager::applyRepository(std::unique_ptr<SOUND::Repository> repository, StateMode mode) {
    const SOUND::HPreset preset = findOrCreatePreset(*repository);
    repository->setContentCompressed(preset, true);
    if (!component().loadPreset(*repository, preset, mode)) return false;
    repository_ = std::move(repository);
    return true;
}

bool QVSPresetManager::storeComponentState() {
    const SOUND::HPreset preset = findOrCreatePreset(*repository_);
    const SOUND::AuthoringInfo& author = SOUND::authoringInfo();
    repository_->setContentCompressed(preset, true);
    repository_->setPresetAuthoringApp(preset, author.appId(), author.appVersion());
    return component().savePreset(*repository_, preset, StateMode::Host);
}

bool QVSPresetManager::writePresetFile(const std::filesystem::path& path) {
    if (!storeComponentState()) return false;
    SOUND::SoundMetadata* metadata = repository_->soundMetadata(findOrCreatePreset(*repository_));
    if (!metadata) return false;

    const PresetCatalog& catalog = database().catalog();
    metadata->soundName = presetNameOf(path);
    metadata->setBankPath(catalog.bankChain);
    metadata->addType(catalog.type);
    metadata->addSubtype(catalog.type, catalog.subtype);
    metadata->setFlags(effectDeviceFlag);
    return isSuccess(repository_->writeFile(path));
}

bool QVSPresetManager::getState(GP::Stream& stream) {
    stream.writeUInt32(stateVersion);
    if (!storeComponentState() || !isSuccess(repository_->write(stream))) return false;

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
    if (!applyRepository(std::move(repository), StateMode::Host)) return false;

    setControllerAssignmentsPending(false);
    pushControllerAssignments();
    return readSlotsAndEntry(stream, version);
}

bool QVSPresetManager::readSlotsAndEntry(GP::Stream& stream, std::uint32_t recordVersion) {
    const std::uint32_t storedSlotVersion = stream.readUInt32();
    const auto active = toCompareSlot(stream.readUInt32());
    auto other = SOUND::readBlock(stream, stream.readUInt32());
    if (!stream.ok() || storedSlotVersion == 0 || !active || !other) return false;

    Preset entry = recordVersion >= firstStateVersionWithEntry ? Preset::read(stream) : currentEntry();
    std::string name = stream.readUtf16String();
    if (!stream.ok()) return false;

    if (storedSlotVersion >= slotVersion) otherSlot_ = std::move(*other);
    onSoundRestored(std::move(entry), std::move(name), false);
    onProjectRestored(*active);
    return true;
}

QVSPresetManager::SlotBuffer QVSPresetManager::captureSlot() const {
    SOUND::ScratchWriter stream;
    if (!component().saveStateToStream(stream, StateMode::CompareSlot)) return {};
    currentEntry().write(stream);
    stream.writeUtf16String(presetName());
    SOUND::writeBool(stream, component().isChanged());
    return {stream.written().begin(), stream.written().end()};
}

bool QVSPresetManager::applySlot(const SlotBuffer& slot) {
    if (slot.empty()) return false;
    SOUND::SpanReader stream(slot);
    if (!component().loadStateFromStream(stream, StateMode::CompareSlot)) return false;
    Preset entry = Preset::read(stream);
    std::string name = stream.readUtf16String();
    const bool changed = SOUND::readBool(stream);
    if (!stream.ok()) return false;
    onSoundRestored(std::move(entry), std::move(name), changed);
    return true;
}

bool QVSPresetManager::copyActiveSlotToOther() {
    otherSlot_ = captureSlot();
    // The copy counts as loaded: its values become the ones that the editor's controls return to.
    applySlot(otherSlot_);
    return true;
}

bool QVSPresetManager::switchSlot() {
    return applySlot(std::exchange(otherSlot_, captureSlot()));
}

void QVSPresetManager::pushControllerAssignments() {
    const auto* assignments = repository_->controllerAssignments(findOrCreatePreset(*repository_));
    if (!assignments) return;
    SOUND::ScratchWriter stream;
    assignments->write(stream);
    notifyHost(controllerAssignmentsMessage, stream.written());
}

} // namespace QV::FXF::DB
