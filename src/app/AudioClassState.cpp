// The audio class's programs and stored states, all of which its preset manager keeps.

#include "fxf/app/AudioClass.h"

#include "ab/instrument/InterfaceBase.h"
#include "fxf/app/Product.h"
#include "fxf/db/qvs/QVSPresetManager.h"
#include "fxf/db/zpx/ZPXPresetManager.h"
#include "gp/storage/Stream.h"
#include "sound/records/ItemReference.h"

#include <stdexcept>

namespace QV::FXF::APP {
namespace {

// Stored after the product id. loadState refuses any other value, so changing it shuts out the
// chunks saved before.
constexpr std::uint32_t chunkVersion = 1;
constexpr std::uint32_t hostStateVersion = 1;

bool isProgram(std::int32_t index) {
    return index >= 0 && index < product().numPrograms;
}

/// A host has nowhere to show why a file could not be read, so that is a failed load like any other.
template <typename Load>
bool loadQuietly(Load load) try {
    return load();
} catch (const std::runtime_error&) {
    // Exceptions of other kinds, such as std::logic_error, pass through to the caller.
    return false;
}

} // namespace

void AudioClass::loadFirstPresetOnce() {
    // The exchange comes first and sets the flag even when there is no manager or the load fails,
    // so one attempt is made per instance, however often setSampleRate is called.
    if (std::exchange(firstPresetLoaded_, true) || !presets()) return;
    loadQuietly([&] { return presets()->loadFirstPreset(); });
}

std::int32_t AudioClass::getProgram() {
    return presets() ? static_cast<std::int32_t>(presets()->currentEntry().index) : 0;
}

void AudioClass::setProgram(std::int32_t index) {
    // Choosing the program that is already current does not load it again.
    if (!presets() || !isProgram(index) || index == getProgram()) return;
    loadQuietly([&] { return presets()->loadPresetAt(static_cast<std::uint32_t>(index)); });
}

std::string AudioClass::getProgramName(std::int32_t index) {
    if (!presets()) return {};
    // Compared before the range check, which applies to numbered programs only.
    if (index == currentProgram) return presets()->presetName();
    return isProgram(index) ? presets()->presetNameAt(static_cast<std::uint32_t>(index)) : std::string();
}

bool AudioClass::saveState(GP::Stream& stream, bool /*isPreset*/) {
    if (!owner() || !presets()) return false;
    // Fixes the layout on every machine: four bytes of product id, four of version, then the
    // manager's own data.
    stream.setByteOrder(GP::ByteOrder::LittleEndian);
    stream.writeUInt32(product().uniqueId);
    stream.writeUInt32(chunkVersion);
    return presets()->getState(stream);
}

bool AudioClass::loadState(GP::Stream& stream, bool /*isPreset*/) {
    if (!owner() || !presets()) return false;
    stream.setByteOrder(GP::ByteOrder::LittleEndian);
    // The reads must keep the order of saveState. A foreign id ends them after four bytes, before
    // the version is looked at.
    if (stream.readUInt32() != product().uniqueId || stream.readUInt32() != chunkVersion) return false;
    if (!presets()->setState(stream)) return false;

    // The host is told only once the manager has accepted the state; a refused chunk has returned
    // above.
    owner()->programChanged();
    owner()->updateDisplay();
    return true;
}

AB::HostStateResult AudioClass::loadHostState(GP::Stream& stream) {
    using enum AB::HostStateResult;
    // The value is not used, but reading it moves the stream on to the version.
    [[maybe_unused]] const std::uint32_t hostsOwnWord = stream.readUInt32();
    if (stream.readUInt32() != hostStateVersion) return UnknownVersion;
    SOUND::ItemReference reference;
    if (!reference.read(stream) || !owner()) return Failed;

    // The cast also gives null when there is no manager at all, so that case answers NotSupported
    // too. An unknown version or an unreadable reference has been answered before this.
    auto* manager = dynamic_cast<DB::QVSPresetManager*>(presets());
    if (!manager) return NotSupported;
    return loadQuietly([&] { return manager->loadPresetFileKeepHost(reference.path, reference.itemId); }) ? Done
                                                                                                          : Failed;
}

bool AudioClass::savePresetMetadata(GP::Stream& stream) {
    // With another kind of manager, or none, the answer is false and nothing is written.
    auto* manager = dynamic_cast<DB::ZPXPresetManager*>(presets());
    return manager && manager->writeComponentState(stream);
}

bool AudioClass::loadPresetMetadata(GP::Stream& stream) {
    auto* manager = dynamic_cast<DB::ZPXPresetManager*>(presets());
    return manager && manager->setStateFromPackedValue(stream);
}

} // namespace QV::FXF::APP
