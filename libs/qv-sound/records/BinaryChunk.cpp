/*
 * Stores a block of bytes as a version, a 64-bit size and the data. The data can come from, or go
 * to, the context's delegate, a callback or memory, tried in that order. Bytes that were handed
 * over are remembered by size alone.
 */
#include "sound/records/BinaryChunk.h"

#include "sound/io/ReadContext.h"
#include "sound/io/StreamSizePatcher.h"
#include "sound/io/WriteContext.h"
#include "sound/support/MemoryStreams.h"
#include "sound/support/StreamAccess.h"

namespace QV::SOUND {
namespace {

constexpr std::uint32_t chunkVersion = 1;

bool writeWithSize(GP::Stream& stream, const BinaryChunk::Writer& writer) {
    const StreamSizePatcher data(stream, StreamSizePatcher::Counts::AfterSizeField);
    // The size is unknown until the writer has run, so a zero holds its place.
    stream.writeUInt64(0);
    return writer(stream) && stream.ok();
}

} // namespace

void BinaryChunk::setBytes(std::vector<std::uint8_t> bytes) {
    bytes_ = std::move(bytes);
    sizeHandedOver_.reset();
    writer_ = nullptr;
}

bool BinaryChunk::fill(const Writer& writer) {
    // The writer fills a scratch stream, so a failure leaves the old bytes in place.
    ScratchWriter stream;
    if (!writer(stream) || !stream.ok()) return false;
    setBytes({stream.written().begin(), stream.written().end()});
    return true;
}

bool BinaryChunk::readBytes(const Reader& reader) const {
    if (bytes_.empty()) return false;
    SpanReader stream(bytes_);
    return reader(stream, bytes_.size());
}

void BinaryChunk::setWriter(Writer writer) {
    // Has to come first, as it also clears the writer.
    setBytes({});
    writer_ = std::move(writer);
}

bool BinaryChunk::write(GP::Stream& stream, WriteContext& context) {
    stream.writeUInt32(chunkVersion);
    if (context.delegatesChunkData())
        return writeWithSize(stream, [&](GP::Stream& target) { return context.delegate->writeChunkData(target); });
    if (writer_) {
        // A writer that fails is kept for another try.
        if (!writeWithSize(stream, writer_)) return false;
        writer_ = nullptr;
        return true;
    }
    // Without the data, a size of 0 would be stored for a chunk that had content.
    if (sizeHandedOver_) return false;
    stream.writeUInt64(bytes_.size());
    writeBlock(stream, bytes_);
    return stream.ok();
}

bool BinaryChunk::read(GP::Stream& stream, ReadContext& context) {
    if (stream.readUInt32() != chunkVersion) return false;
    const std::uint64_t size = stream.readUInt64();
    // Checked before any memory is taken, so a damaged size cannot ask for more than the stream
    // holds.
    if (!stream.ok() || size > bytesLeft(stream)) return false;

    if (context.delegatesChunkData() || reader_) {
        setBytes({});
        // Must follow `setBytes`, which resets it.
        sizeHandedOver_ = size;
        return context.delegatesChunkData() ? context.delegate->readChunkData(stream, size) : reader_(stream, size);
    }
    auto bytes = readBlock(stream, size);
    if (bytes) setBytes(std::move(*bytes));
    return bytes.has_value();
}

} // namespace QV::SOUND
