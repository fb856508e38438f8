/*
 * Remembers where a region starts and, on destruction, goes back to write its size there. The
 * derived guards also write the region's header, whose first field is that size.
 */
#include "sound/io/StreamSizePatcher.h"

#include "sound/io/FrameHeader.h"
#include "sound/io/ItemHeader.h"
#include "sound/support/StreamAccess.h"

namespace QV::SOUND {

StreamSizePatcher::StreamSizePatcher(GP::Stream& stream, Counts counts)
    : stream_(stream), start_(positionOf(stream)), counts_(counts) {}

StreamSizePatcher::~StreamSizePatcher() {
    // Seeking would revive a failed stream, and so hide the failure.
    if (!stream_.ok()) return;
    const std::uint64_t end = positionOf(stream_);
    seekTo(stream_, start_);
    // A region from 100 to 160 gets 60 as a whole, or 52 without its 8-byte size field.
    stream_.writeUInt64(end - start_ - (counts_ == Counts::WholeRegion ? 0 : sizeof end));
    if (stream_.ok()) seekTo(stream_, end);
}

ItemHeaderWriter::ItemHeaderWriter(GP::Stream& stream, const Uuid& id)
    : StreamSizePatcher(stream, Counts::WholeRegion) {
    // The base has noted the start by now; the size of 0 written here is replaced later.
    ItemHeader{.id = id}.write(stream);
}

ItemFrameWriter::ItemFrameWriter(GP::Stream& stream, ItemType type, std::uint32_t frameVersion)
    : StreamSizePatcher(stream, Counts::WholeRegion) {
    FrameHeader{.type = type, .frameVersion = frameVersion}.write(stream);
}

} // namespace QV::SOUND
