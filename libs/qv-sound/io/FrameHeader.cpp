/*
 * Stores and loads the 20-byte header that opens each class's frame, and tests whether a chain of
 * such headers ends in a known class's.
 */
#include "sound/io/FrameHeader.h"

#include "gp/storage/Stream.h"

#include <algorithm>

namespace QV::SOUND {

FrameHeader FrameHeader::read(GP::Stream& stream) {
    // Braced initializers run left to right, so the reads keep the stored order.
    return {.frameSize = stream.readUInt64(), .type = readItemType(stream), .frameVersion = stream.readUInt32()};
}

void FrameHeader::write(GP::Stream& stream) const {
    stream.writeUInt64(frameSize);
    writeItemType(stream, type);
    stream.writeUInt32(frameVersion);
}

bool endsInFramesOf(const FrameChain& chain, std::span<const TypeId> classChain) {
    // The size test guards `last`: 5 headers against a class chain of 3 compares the last 3.
    return chain.size() >= classChain.size() &&
           std::ranges::equal(std::span(chain).last(classChain.size()), classChain, {}, &FrameHeader::type,
                              [](TypeId id) { return ItemType(id); });
}

ItemType readItemType(GP::Stream& stream) {
    const Domain domain{stream.readUInt32()};
    // The domain is stored first but initialized second, hence the separate read above.
    return {TypeId{stream.readUInt32()}, domain};
}

void writeItemType(GP::Stream& stream, ItemType type) {
    stream.writeUInt32(static_cast<std::uint32_t>(type.domain));
    stream.writeUInt32(static_cast<std::uint32_t>(type.id));
}

} // namespace QV::SOUND
