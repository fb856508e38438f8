#include "sound/io/FrameHeader.h"

#include "gp/storage/Stream.h"

namespace QV::SOUND {

FrameHeader FrameHeader::read(GP::Stream& stream) {
    return {.frameSize = stream.readUInt64(), .type = readItemType(stream), .frameVersion = stream.readUInt32()};
}

void FrameHeader::write(GP::Stream& stream) const {
    stream.writeUInt64(frameSize);
    writeItemType(stream, type);
    stream.writeUInt32(frameVersion);
}

ItemType readItemType(GP::Stream& stream) {
    const Domain domain{stream.readUInt32()};
    return {TypeId{stream.readUInt32()}, domain};
}

void writeItemType(GP::Stream& stream, ItemType type) {
    stream.writeUInt32(static_cast<std::uint32_t>(type.domain));
    stream.writeUInt32(static_cast<std::uint32_t>(type.id));
}

} // namespace QV::SOUND
