/*
 * Wraps stream positions, sized blocks and version words, so that record code checks lengths and
 * failures in one place.
 */
#include "sound/support/StreamAccess.h"

namespace QV::SOUND {

std::uint64_t positionOf(GP::Stream& stream) {
    return static_cast<std::uint64_t>(stream.storage().tell64());
}

void seekTo(GP::Stream& stream, std::uint64_t position) {
    stream.storage().seek64(static_cast<std::int64_t>(position), GP::SeekOrigin::Begin);
}

std::uint64_t bytesLeft(GP::Stream& stream) {
    return stream.storage().bytesLeft();
}

std::optional<std::vector<std::uint8_t>> readBlock(GP::Stream& stream, std::uint64_t size) {
    if (!stream.ok() || size > bytesLeft(stream)) return std::nullopt;
    std::vector<std::uint8_t> bytes(size);
    // Size 0 gives an empty block, not a missing one.
    if (size > 0 && stream.readBytes(bytes.data(), size) != size) return std::nullopt;
    return bytes;
}

void writeBlock(GP::Stream& stream, std::span<const std::uint8_t> bytes) {
    // An empty span may carry a null pointer, which is not passed on.
    if (!bytes.empty()) stream.writeBytes(bytes.data(), bytes.size());
}

Result expectVersion(GP::Stream& stream, std::uint32_t version) {
    const std::uint32_t stored = stream.readUInt32();
    // The stream is asked first, so that a word cut off by the end is not mistaken for another
    // version.
    if (!stream.ok()) return Result::Failed;
    return stored == version ? Result::Success : Result::UnsupportedVersion;
}

} // namespace QV::SOUND
