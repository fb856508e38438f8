#pragma once

#include "gp/storage/IStorage.h"
#include "platform/os/MappedFile.h"

namespace QV::GP {

/// A storage in a mapped view of a file. It never grows, and a seek must land on a byte: the end is out of reach.
class MemoryMappedStorage final : public IStorage {
public:
    /// Maps an existing, non-empty file; the storage starts `viewOffset` bytes into it.
    bool open(const std::filesystem::path& path, OpenMode mode, std::uint64_t viewOffset = 0);
    void close();
    bool flush();
    std::uint64_t size() const { return bytes_.size(); }

    bool isOpen() const override { return file_.has_value(); }
    std::uint64_t read(void* destination, std::uint64_t count) override;
    std::uint64_t write(const void* source, std::uint64_t count) override;
    std::int64_t tell64() override;
    void seek64(std::int64_t offset, SeekOrigin origin) override;
    std::uint64_t bytesLeft() override { return bytesBefore(size()); }

private:
    std::span<std::uint8_t> take(std::uint64_t count);

    std::optional<PLATFORM::MappedFile> file_;
    std::span<std::uint8_t> bytes_;
    std::uint64_t position_ = 0;
};

} // namespace QV::GP
