#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace QV::GP {
class Stream;
}

namespace QV::SOUND {

struct ReadContext;
struct WriteContext;

/// Opaque bytes. They are held in memory unless a callback, or the context's delegate, moves them.
class BinaryChunk {
public:
    using Writer = std::function<bool(GP::Stream& stream)>;
    using Reader = std::function<bool(GP::Stream& stream, std::uint64_t size)>;

    BinaryChunk() = default;

    /// Copies the bytes that are held, and no callback.
    BinaryChunk(const BinaryChunk& other) : bytes_(other.bytes_) {}
    BinaryChunk& operator=(const BinaryChunk&) = delete;
    virtual ~BinaryChunk() = default;

    /// Also counts bytes that went to a reader or a delegate.
    std::uint64_t size() const { return sizeHandedOver_.value_or(bytes_.size()); }
    std::span<const std::uint8_t> bytes() const { return bytes_; }

    /// Replaces the bytes, and drops a pending writer.
    void setBytes(std::vector<std::uint8_t> bytes);

    /// Replaces the bytes by what the writer writes now. Nothing changes when it fails.
    bool fill(const Writer& writer);

    /// Runs the reader over the bytes held; false when there are none.
    bool readBytes(const Reader& reader) const;

    /// Empties the chunk. The writer supplies the data in `write`, and is dropped once it has succeeded.
    void setWriter(Writer writer);

    /// The reader takes the data in `read`. After that the chunk cannot be written without new bytes or a writer.
    void setReader(Reader reader) { reader_ = std::move(reader); }

    virtual bool write(GP::Stream& stream, WriteContext& context);
    virtual bool read(GP::Stream& stream, ReadContext& context);

private:
    std::vector<std::uint8_t> bytes_;
    std::optional<std::uint64_t> sizeHandedOver_;
    Writer writer_;
    Reader reader_;
};

} // namespace QV::SOUND
