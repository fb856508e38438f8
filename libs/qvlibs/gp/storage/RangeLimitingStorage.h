#pragma once

#include "gp/storage/IStorage.h"

#include <memory>

namespace QV::GP {

/// A window onto another storage, whose position it shares. Reads stop at the window's end, which only their count
/// shows; writes are not limited.
class RangeLimitingStorage : public IStorage {
public:
    /// As a length: the window runs to the end of the inner storage.
    static constexpr std::uint64_t unbounded = 0;

    /// The inner storage must already stand inside the window. One overload borrows it, the other owns it.
    bool open(std::uint64_t offset, std::uint64_t length, IStorage& inner);
    bool open(std::uint64_t offset, std::uint64_t length, std::unique_ptr<IStorage> inner);
    void close();

    std::uint64_t read(void* destination, std::uint64_t count) override;
    std::uint64_t write(const void* source, std::uint64_t count) override;
    std::int64_t tell64() override;
    void seek64(std::int64_t offset, SeekOrigin origin) override;
    std::uint64_t bytesLeft() override;

private:
    std::uint64_t followInner(std::uint64_t count);
    StorageState stateAfterSeek();

    IStorage* inner_ = nullptr;
    std::unique_ptr<IStorage> ownedInner_;
    std::uint64_t offset_ = 0;
    std::uint64_t length_ = unbounded;
};

} // namespace QV::GP
