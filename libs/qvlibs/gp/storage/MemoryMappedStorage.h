#pragma once

#include "gp/storage/IStorage.h"
#include "platform/os/MappedFile.h"

#include <memory>

namespace QV::GP {

/// A storage in a mapped view of a file. It never grows, and a seek must land on a byte: the end is out of reach.
/// Where another process has shortened the file, reads and writes fail; only the last four kilobytes read may still be
/// served as they were.
class MemoryMappedStorage final : public IStorage {
public:
    /// Maps an existing, non-empty file; the storage starts `viewOffset` bytes into it.
    bool open(const std::filesystem::path& path, OpenMode mode, std::uint64_t viewOffset = 0);
    void close();
    bool flush();
    std::uint64_t size() const { return size_; }

    bool isOpen() const override { return file_.has_value(); }
    std::uint64_t read(void* destination, std::uint64_t count) override;
    std::uint64_t write(const void* source, std::uint64_t count) override;
    std::int64_t tell64() override;
    void seek64(std::int64_t offset, SeekOrigin origin) override;
    std::uint64_t bytesLeft() override { return bytesBefore(size()); }

private:
    /// Calls `copy(offset in the file, count)` for what fits behind the position, and moves past what it copied.
    template <typename Copy>
    std::uint64_t transfer(std::uint64_t count, Copy copy);

    /// A small read comes out of a copy of the bytes from its start on, since each copy out of the file is a call
    /// of the kernel.
    std::uint64_t readThroughWindow(std::uint64_t offset, std::span<std::uint8_t> destination);

    /// A larger window makes a large preset slower to read: the allocator then hands memory back to the system that
    /// the next read faults in again.
    static constexpr std::uint64_t windowBytes = 4 * 1024;

    std::optional<PLATFORM::MappedFile> file_;
    std::unique_ptr<std::uint8_t[]> window_;
    std::uint64_t windowStart_ = 0; ///< Offsets are those of the file.
    std::uint64_t windowEnd_ = 0;
    std::uint64_t viewOffset_ = 0;
    std::uint64_t size_ = 0;
    std::uint64_t position_ = 0;
};

} // namespace QV::GP
