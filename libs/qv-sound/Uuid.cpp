/*
 * Makes random ids and moves ids to and from streams as 16 bytes, in a field order that `read` and
 * `write` must share.
 */
#include "sound/Uuid.h"

#include "gp/storage/Stream.h"
#include "gp/values/Uuid.h"

#include <algorithm>
#include <span>

namespace QV::SOUND {

Uuid Uuid::generate() {
    const auto random = GP::sharedRandomGenerator().bytes;
    // Joins two bytes with the high one first: 0x12 and 0x34 give 0x1234.
    const auto wordAt = [&](std::size_t at) { return static_cast<std::uint16_t>(random[at] << 8 | random[at + 1]); };
    Uuid id{.first = std::uint32_t{wordAt(0)} << 16 | wordAt(2), .second = wordAt(4), .third = wordAt(6)};
    std::ranges::copy(std::span(random).last<8>(), id.bytes.begin());
    return id;
}

Uuid Uuid::read(GP::Stream& stream) {
    // Braced initialisers are evaluated from left to right, so the fields are read in stream
    // order.
    Uuid id{.first = stream.readUInt32(), .second = stream.readUInt16(), .third = stream.readUInt16()};
    for (std::uint8_t& byte : id.bytes)
        byte = stream.readUInt8();
    return id;
}

void Uuid::write(GP::Stream& stream) const {
    stream.writeUInt32(first);
    stream.writeUInt16(second);
    stream.writeUInt16(third);
    for (const std::uint8_t byte : bytes)
        stream.writeUInt8(byte);
}

} // namespace QV::SOUND
