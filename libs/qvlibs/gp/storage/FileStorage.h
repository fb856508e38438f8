#pragma once

#include "gp/storage/IStorage.h"
#include "gp/storage/MemoryMappedStorage.h"
#include "platform/os/File.h"

namespace QV::GP {

enum class LockKind : std::int32_t { None = 0, Try = 1, Wait = 2 };

/// A storage in a file. Writes are buffered, so only `flush` and `close` can tell whether they all arrived.
/// To overwrite a file that must survive a failure, use `replaceFile`.
class FileStorage final : public IStorage {
public:
    ~FileStorage() override { close(); }

    /// `Write` empties the file once it has the lock, `ReadWrite` keeps its bytes; both create a missing one.
    bool open(const std::filesystem::path& path, OpenMode mode, LockKind lock = LockKind::None);
    /// Creates a file for reading and writing; false when the name is taken.
    bool createNew(const std::filesystem::path& path, LockKind lock = LockKind::None);
    /// Works on a mapped view of an existing file, by the rules of `MemoryMappedStorage`.
    bool openMapped(const std::filesystem::path& path, OpenMode mode);

    /// Empties a writable file, for a caller that must hold its lock first.
    bool truncate();

    /// These three answer false when any write since opening was lost, even if a seek has cleared the state since.
    bool close();
    bool flush();
    /// Flushes and waits until the bytes are on the medium.
    bool synchronize();

    /// The size at opening for a read-only file; for a writable one the current size, which takes a flush.
    std::uint64_t size();
    const std::filesystem::path& path() const { return path_; }

    std::uint64_t read(void* destination, std::uint64_t count) override;
    std::uint64_t write(const void* source, std::uint64_t count) override;
    std::int64_t tell64() override;
    void seek64(std::int64_t offset, SeekOrigin origin) override;
    std::uint64_t bytesLeft() override { return bytesBefore(size()); }

private:
    bool adopt(std::optional<PLATFORM::File> file, const std::filesystem::path& path, OpenMode mode, LockKind lock);
    bool recordWrite(bool succeeded);
    std::uint64_t followView(std::uint64_t count);

    std::filesystem::path path_;
    std::optional<PLATFORM::File> file_;
    MemoryMappedStorage view_;
    std::uint64_t size_ = 0;
    bool locked_ = false;
    bool writeLost_ = false;
};

} // namespace QV::GP
