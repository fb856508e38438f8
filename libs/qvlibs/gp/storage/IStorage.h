#pragma once

#include <cstdint>

namespace QV::GP {

enum class OpenMode : std::int32_t { None = 0, Read = 1, Write = 2, ReadWrite = 3 };
enum class StorageState : std::int32_t { Closed = 0, Good = 1, AtEnd = 2, Failed = 3 };

/// An offset from `End` is added to the size by file and memory storages, and subtracted from it by mapped,
/// multi-part and bounded window storages.
enum class SeekOrigin : std::int32_t { Begin = 0, Current = 1, End = 2 };

constexpr bool isWritable(OpenMode mode) {
    return mode == OpenMode::Write || mode == OpenMode::ReadWrite;
}

/// A random-access store of bytes, used by one thread at a time. Failures show in the state and in the counts.
/// A failed storage refuses reads, writes and relative seeks until an absolute seek succeeds.
class IStorage {
public:
    static constexpr std::int64_t noPosition = -1;

    IStorage() = default;
    virtual ~IStorage() = default;
    IStorage(const IStorage&) = delete;
    IStorage& operator=(const IStorage&) = delete;

    virtual bool isOpen() const { return state_ != StorageState::Closed; }
    virtual std::uint64_t read(void* destination, std::uint64_t count) = 0;
    virtual std::uint64_t write(const void* source, std::uint64_t count) = 0;
    virtual std::int64_t tell64() = 0;
    virtual void seek64(std::int64_t offset, SeekOrigin origin) = 0;
    /// From the position to the end, and 0 unless `ok`: the bound for any length found in stored data.
    virtual std::uint64_t bytesLeft() = 0;

    std::int32_t tell() { return static_cast<std::int32_t>(tell64()); }
    void seek(std::int32_t offset, SeekOrigin origin) { seek64(offset, origin); }

    OpenMode mode() const { return mode_; }
    StorageState state() const { return state_; }
    /// Good or at end.
    bool ok() const { return state_ == StorageState::Good || state_ == StorageState::AtEnd; }

    /// For readers that find the data damaged. A closed storage stays closed.
    void markFailed() {
        if (state_ != StorageState::Closed) state_ = StorageState::Failed;
    }

protected:
    void setState(StorageState state) { state_ = state; }
    void setOpened(OpenMode mode) {
        mode_ = mode;
        state_ = StorageState::Good;
    }
    void setClosed() {
        mode_ = OpenMode::None;
        state_ = StorageState::Closed;
    }

    /// A relative seek needs a position that can be trusted.
    bool acceptsSeek(SeekOrigin origin) const { return origin == SeekOrigin::Current ? ok() : isOpen(); }

    /// `base + offset`, or `noPosition` when that is negative or too large for a position.
    static constexpr std::int64_t positionAfter(std::uint64_t base, std::int64_t offset) {
        std::int64_t position = 0;
        return __builtin_add_overflow(base, offset, &position) || position < 0 ? noPosition : position;
    }

    std::uint64_t bytesBefore(std::uint64_t end) {
        const auto position = ok() ? static_cast<std::uint64_t>(tell64()) : end;
        return position < end ? end - position : 0;
    }

private:
    OpenMode mode_ = OpenMode::None;
    StorageState state_ = StorageState::Closed;
};

} // namespace QV::GP
