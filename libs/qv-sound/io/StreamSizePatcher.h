#pragma once

#include "sound/ItemType.h"
#include "sound/Uuid.h"

#include <cstdint>

namespace QV::SOUND {

/// A region that begins with its own 64-bit size. The size is filled in on destruction, however the scope is left, so
/// the stream must be able to seek backwards.
class StreamSizePatcher {
public:
    enum class Counts { WholeRegion, AfterSizeField };

    /// The caller goes on to write the size field, with any value.
    StreamSizePatcher(GP::Stream& stream, Counts counts);
    ~StreamSizePatcher();
    StreamSizePatcher(const StreamSizePatcher&) = delete;
    StreamSizePatcher& operator=(const StreamSizePatcher&) = delete;

private:
    GP::Stream& stream_;
    std::uint64_t start_;
    Counts counts_;
};

/// The region of an item record, opened with its header.
class ItemHeaderWriter : public StreamSizePatcher {
public:
    ItemHeaderWriter(GP::Stream& stream, const Uuid& id);
};

/// The region of a frame, opened with its header.
class ItemFrameWriter : public StreamSizePatcher {
public:
    ItemFrameWriter(GP::Stream& stream, ItemType type, std::uint32_t frameVersion = 1);
};

template <class T>
class ItemFrameWriterT : public ItemFrameWriter {
public:
    explicit ItemFrameWriterT(GP::Stream& stream) : ItemFrameWriter(stream, T::classTypeId) {}
};

} // namespace QV::SOUND
