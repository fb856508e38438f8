#pragma once

#include "gp/storage/Stream.h"
#include "sound/Result.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace QV::SOUND {

std::uint64_t positionOf(GP::Stream& stream);

/// Also revives a failed stream.
void seekTo(GP::Stream& stream, std::uint64_t position);

/// The bound for every length found in stored data. 0 for a failed stream.
std::uint64_t bytesLeft(GP::Stream& stream);

/// Nothing, and nothing allocated, when the stream holds fewer bytes.
std::optional<std::vector<std::uint8_t>> readBlock(GP::Stream& stream, std::uint64_t size);
void writeBlock(GP::Stream& stream, std::span<const std::uint8_t> bytes);

/// Reads a version word: `Failed` when the data ends there, `UnsupportedVersion` when it is another one.
Result expectVersion(GP::Stream& stream, std::uint32_t version);

inline bool readBool(GP::Stream& stream) {
    return stream.readUInt8() != 0;
}

inline void writeBool(GP::Stream& stream, bool value) {
    stream.writeUInt8(value ? 1 : 0);
}

inline void writeCount(GP::Stream& stream, std::size_t count) {
    stream.writeUInt32(static_cast<std::uint32_t>(count));
}

/// Reads a count and calls `readEntry` that often, or until the data ends.
template <class ReadEntry>
void readCounted(GP::Stream& stream, ReadEntry readEntry) {
    for (std::uint32_t count = stream.readUInt32(); count > 0 && stream.ok(); --count)
        readEntry();
}

} // namespace QV::SOUND
