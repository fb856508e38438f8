/*
 * Moves the 40-byte header of an item record between a stream and memory, field by field in stored
 * order.
 */
#include "sound/io/ItemHeader.h"

#include "gp/storage/Stream.h"

namespace QV::SOUND {

ItemHeader ItemHeader::read(GP::Stream& stream) {
    ItemHeader header{
        .itemSize = stream.readUInt64(), .headerVersion = stream.readUInt32(), .tag = stream.readUInt32()};
    // With a wrong tag 16 bytes have been consumed, and the words and id keep their defaults.
    if (!header.isValid()) return header;
    header.secondWord = stream.readUInt32();
    header.thirdWord = stream.readUInt32();
    header.id = Uuid::read(stream);
    return header;
}

void ItemHeader::write(GP::Stream& stream) const {
    stream.writeUInt64(itemSize);
    stream.writeUInt32(headerVersion);
    stream.writeUInt32(tag);
    stream.writeUInt32(secondWord);
    stream.writeUInt32(thirdWord);
    id.write(stream);
}

} // namespace QV::SOUND
