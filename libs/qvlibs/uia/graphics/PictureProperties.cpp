/*
 * Stores picture properties in a stream and loads them again; both methods must keep the same
 * field order.
 */
#include "uia/graphics/PictureProperties.h"

#include "gp/storage/Stream.h"

namespace QV::UIA {

bool PictureProperties::read(GP::Stream& stream) {
    [[maybe_unused]] const std::uint32_t version = stream.readUInt32();
    // Braces evaluate their elements from left to right, which keeps these reads in stream order.
    Fields stored{stream.readUInt8() != 0, FrameLayout{stream.readUInt32()}, stream.readUInt32(), stream.readUInt32()};
    for (std::int32_t& value : stored.values)
        value = stream.readInt32();
    // Collected apart first, so a failed read leaves the current properties unchanged.
    if (stream.ok()) set(fields_, stored);
    return stream.ok();
}

bool PictureProperties::write(GP::Stream& stream) const {
    constexpr std::uint32_t version = 1;
    stream.writeUInt32(version);
    stream.writeUInt8(hasAlpha());
    stream.writeUInt32(static_cast<std::uint32_t>(frameLayout()));
    stream.writeUInt32(frameCount());
    stream.writeUInt32(flags());
    for (const std::int32_t value : values())
        stream.writeInt32(value);
    return stream.ok();
}

} // namespace QV::UIA
