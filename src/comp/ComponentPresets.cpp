// A component's state as a preset of the sound container.

#include "fxf/comp/Component.h"

#include "sound/Repository.h"

namespace QV::FXF::COMP {

bool Component::savePreset(SOUND::Repository& repository, SOUND::HPreset preset, StateMode mode) {
    const auto write = [&](GP::Stream& stream) { return saveStateToStream(stream, mode); };
    if (!repository.setPresetChunkWriter(preset, write, /*deferred=*/false)) return false;

    SOUND::SoundMetadata metadata;
    if (!fillSoundMetadata(metadata)) return false;
    repository.setSoundMetadata(preset, metadata);
    return true;
}

bool Component::loadPreset(const SOUND::Repository& repository, SOUND::HPreset preset, StateMode mode) {
    const SOUND::SoundMetadata* metadata = repository.soundMetadata(preset);
    const auto check = [&](GP::Stream& stream, std::uint64_t /*size*/) { return acceptsStateInStream(stream); };
    if (!metadata || !acceptSoundMetadata(*metadata) || !repository.readPresetChunk(preset, check)) return false;
    const auto read = [&](GP::Stream& stream, std::uint64_t /*size*/) { return loadStateFromStream(stream, mode); };
    return repository.readPresetChunk(preset, read);
}

} // namespace QV::FXF::COMP
