#pragma once

#include "sound/records/BinaryChunk.h"
#include "sound/support/StreamAccess.h"

namespace QV::SOUND {

/// The state bytes of a preset.
class PresetChunk final : public BinaryChunk {
public:
    std::uint32_t value = 0; ///< carried, not interpreted

    PresetChunk() = default;

    /// Copies the value only: the state bytes belong to one preset.
    PresetChunk(const PresetChunk& other) : BinaryChunk(), value(other.value) {}

    bool write(GP::Stream& stream, WriteContext& context) override {
        stream.writeUInt32(presetChunkVersion);
        if (!BinaryChunk::write(stream, context)) return false;
        stream.writeUInt32(value);
        return stream.ok();
    }

    bool read(GP::Stream& stream, ReadContext& context) override {
        if (stream.readUInt32() != presetChunkVersion || !BinaryChunk::read(stream, context)) return false;
        value = stream.readUInt32();
        return stream.ok();
    }

private:
    static constexpr std::uint32_t presetChunkVersion = 1;
};

} // namespace QV::SOUND
