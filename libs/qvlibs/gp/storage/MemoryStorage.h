#pragma once

#include "gp/storage/IStorage.h"

#include <span>
#include <vector>

namespace QV::GP {

/// A storage in a borrowed buffer, or in an owned one that grows. Its size is that of the whole buffer, not the
/// amount written: a writer takes that from the position. Running out of memory throws `std::bad_alloc`.
class MemoryStorage final : public IStorage {
public:
    /// Borrows a buffer, which never grows.
    bool open(OpenMode mode, void* data, std::uint64_t size);
    /// Borrows constant bytes; every write fails.
    bool open(OpenMode mode, const void* data, std::uint64_t size);
    /// Owns a zeroed buffer of `initialSize` bytes (one step for 0) that grows to multiples of `growthStep`.
    bool create(OpenMode mode, std::uint64_t initialSize, std::uint64_t growthStep);
    /// Owns a zeroed buffer that grows by `growthFactor` times its size until a write fits.
    bool createGrowing(OpenMode mode, std::uint64_t size, float growthFactor);
    void close();

    /// Forbids growth; opening and closing leave the setting alone.
    void setFixed(bool fixed) { fixed_ = fixed; }

    std::uint64_t read(void* destination, std::uint64_t count) override;
    std::uint64_t write(const void* source, std::uint64_t count) override;
    std::int64_t tell64() override;
    void seek64(std::int64_t offset, SeekOrigin origin) override;
    std::uint64_t bytesLeft() override { return bytesBefore(size()); }

    /// Views and pointers last until the next write.
    const std::uint8_t* data() const { return bytes_.data(); }
    std::uint64_t size() const { return bytes_.size(); }
    std::span<const std::uint8_t> bytes() const { return bytes_; }
    /// The bytes before the position.
    std::span<const std::uint8_t> written() const { return bytes_.first(position_); }

private:
    void resize(std::uint64_t size);
    bool grow(std::uint64_t count);
    std::uint64_t grownSize(std::uint64_t required) const;
    std::uint64_t advance(std::uint64_t count);

    std::vector<std::uint8_t> owned_;
    std::span<const std::uint8_t> bytes_;
    std::span<std::uint8_t> writableBytes_; ///< The same bytes, or none when they are constant.
    std::uint64_t position_ = 0;
    std::uint64_t growthStep_ = 0;
    float growthFactor_ = 0;
    bool fixed_ = false;
};

} // namespace QV::GP
