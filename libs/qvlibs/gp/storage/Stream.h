#pragma once

#include "gp/storage/IStorage.h"

#include <string>
#include <string_view>

namespace QV::GP {

enum class ByteOrder : std::int32_t { LittleEndian = 1, BigEndian = 2 };

/// Reads and writes typed values in a storage that it does not own. What cannot be read whole comes back as zeros
/// and leaves the storage failed, so a run of calls needs one look at `ok` at its end.
class Stream {
public:
    explicit Stream(IStorage& storage) : storage_(&storage) {}
    virtual ~Stream() = default;
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    IStorage& storage() const { return *storage_; }
    bool ok() const { return storage_->ok(); }

    ByteOrder byteOrder() const { return byteOrder_; }
    void setByteOrder(ByteOrder byteOrder) { byteOrder_ = byteOrder; }

    std::uint8_t readUInt8();
    std::uint16_t readUInt16();
    std::int32_t readInt32();
    std::uint32_t readUInt32();
    std::uint64_t readUInt64();
    float readFloat();
    /// Answers the count read; the rest of the destination is zeroed.
    std::uint64_t readBytes(void* destination, std::uint64_t count);
    /// Safe for a count from damaged data: memory is taken piece by piece, until the first piece that comes short.
    std::string readBytes(std::uint64_t count);
    /// A 32-bit length and that many bytes.
    std::string readString();
    /// A 32-bit count and that many UTF-16 units; the result is UTF-8.
    std::string readUtf16String();

    /// Writers with a result answer the count that the storage accepted.
    std::uint64_t writeUInt8(std::uint8_t value);
    std::uint64_t writeInt8(std::int8_t value);
    std::uint64_t writeUInt16(std::uint16_t value);
    std::uint64_t writeInt32(std::int32_t value);
    std::uint64_t writeUInt32(std::uint32_t value);
    std::uint64_t writeUInt64(std::uint64_t value);
    std::uint64_t writeFloat(float value);
    std::uint64_t writeBytes(const void* source, std::uint64_t count);
    void writeString(std::string_view bytes);
    void writeUtf16String(std::string_view utf8);

protected:
    void setStorage(IStorage& storage) { storage_ = &storage; }

private:
    template <typename Value>
    Value ordered(Value value) const;
    template <typename Value>
    Value readValue();
    template <typename Value>
    std::uint64_t writeValue(Value value);

    IStorage* storage_;
    ByteOrder byteOrder_ = ByteOrder::LittleEndian;
};

} // namespace QV::GP
