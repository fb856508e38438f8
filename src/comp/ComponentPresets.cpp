// A component's state as a preset of the sound container.

#include "fxf/comp/Component.h"

#include "sound/Repository.h"

namespace QV::FXF::COMP {

bool Component::savePreset(SOUND::Repository& repository, SOUND::HPreset preset, StateMode mode) {
    const auto write = [&](GP::Stream& stream) { return saveStateToStream(stream, mode); };
    // The writer holds `mode` by reference, and that ends with this call, so the writing must not
    // be deferred.
    if (!repository.setPresetChunkWriter(preset, write, /*deferred=*/false)) return false;

    SOUND::SoundMetadata metadata;
    if (!fillSoundMetadata(metadata)) return false;
    repository.setSoundMetadata(preset, metadata);
    return true;
}

// The chunk is read twice, first to judge it and then to apply it, because a load from a stream
// applies values as it goes and can't take them back.
bool Component::loadPreset(const SOUND::Repository& repository, SOUND::HPreset preset, StateMode mode) {
    const auto read = [&](GP::Stream& stream, std::uint64_t /*size*/) { return loadStateFromStream(stream, mode); };
    return acceptsPreset(repository, preset) && repository.readPresetChunk(preset, read);
}

std::optional<bool> Component::adoptPreset(const SOUND::Repository& repository, SOUND::HPreset preset) {
    // Stays empty when the header is refused or the parameters fail to read, which `read` then
    // reports as failure.
    std::optional<bool> differs;
    const auto read = [&](GP::Stream& stream, std::uint64_t /*size*/) {
        // The header comes before the parameters and must be consumed first.
        if (readStreamHeader(stream)) differs = audio_->adoptPresetFromStream(stream);
        return differs.has_value();
    };
    if (!acceptsPreset(repository, preset) || !repository.readPresetChunk(preset, read)) return std::nullopt;
    return differs;
}

void Component::forgetPreset() {
    if (!audio_) return;
    for (const auto& parameter : audio_->parameterList())
        parameter->forgetLoadedValue();
}

// Metadata is looked at first; without it, or when it is refused, the chunk isn't read.
bool Component::acceptsPreset(const SOUND::Repository& repository, SOUND::HPreset preset) {
    const SOUND::SoundMetadata* metadata = repository.soundMetadata(preset);
    const auto check = [&](GP::Stream& stream, std::uint64_t /*size*/) { return acceptsStateInStream(stream); };
    return metadata && acceptSoundMetadata(*metadata) && repository.readPresetChunk(preset, check);
}

} // namespace QV::FXF::COMP
