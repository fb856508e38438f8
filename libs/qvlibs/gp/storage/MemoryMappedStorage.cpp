/*
 * Moves bytes between the caller and a mapped file at a position that `transfer` clips, advances
 * and turns into a state. Small reads are served from a window on the heap, larger ones directly
 * from the file. Positions count from the start of the view, window bounds from the start of the
 * file, and `viewOffset_` converts between them.
 */
#include "gp/storage/MemoryMappedStorage.h"

#include <algorithm>

namespace QV::GP {

bool MemoryMappedStorage::open(const std::filesystem::path& path, OpenMode mode, std::uint64_t viewOffset) {
    close();
    auto file = PLATFORM::MappedFile::open(path, isWritable(mode));
    // Keeps the subtraction below from wrapping. An offset equal to the file size passes and gives
    // an empty view.
    if (!file || viewOffset > file->size()) return false;
    viewOffset_ = viewOffset;
    size_ = file->size() - viewOffset;
    file_ = std::move(file);
    setOpened(mode);
    return true;
}

void MemoryMappedStorage::close() {
    file_.reset();
    window_.reset();
    windowStart_ = windowEnd_ = viewOffset_ = size_ = position_ = 0;
    setClosed();
}

bool MemoryMappedStorage::flush() {
    if (file_ && file_->flush()) return true;
    setState(StorageState::Failed);
    return false;
}

std::uint64_t MemoryMappedStorage::read(void* destination, std::uint64_t count) {
    if (!file_) {
        setState(StorageState::Failed);
        return 0;
    }
    return transfer(count, [&](std::uint64_t offset, std::uint64_t fitting) {
        const std::span<std::uint8_t> target(static_cast<std::uint8_t*>(destination), fitting);
        // The clipped count decides: a request for 5000 bytes with 100 left still goes through the
        // window.
        return fitting < windowBytes ? readThroughWindow(offset, target) : file_->read(offset, target);
    });
}

std::uint64_t MemoryMappedStorage::write(const void* source, std::uint64_t count) {
    if (!isWritable(mode())) {
        setState(StorageState::Failed);
        return 0;
    }
    // Empties the window, whose copy may overlap the bytes about to change; the next small read
    // then fetches them anew.
    windowEnd_ = windowStart_;
    const std::uint64_t written = transfer(count, [&](std::uint64_t offset, std::uint64_t fitting) {
        return file_->write(offset, {static_cast<const std::uint8_t*>(source), fitting});
    });
    return written == count ? count : 0;
}

std::int64_t MemoryMappedStorage::tell64() {
    return file_ ? static_cast<std::int64_t>(position_) : noPosition;
}

void MemoryMappedStorage::seek64(std::int64_t offset, SeekOrigin origin) {
    // A target before the start wraps around and so fails the same test as one past the end.
    const auto distance = static_cast<std::uint64_t>(offset);
    // An offset from the end counts backwards: with 100 bytes, 1 gives 99, the last byte, while 0
    // gives 100 and fails. From position 10, a relative -20 wraps to a huge number and fails,
    // leaving the position alone.
    const std::uint64_t target = origin == SeekOrigin::Begin     ? distance
                                 : origin == SeekOrigin::Current ? position_ + distance
                                                                 : size() - distance;
    if (target >= size()) return setState(StorageState::Failed);
    position_ = target;
}

std::uint64_t MemoryMappedStorage::readThroughWindow(std::uint64_t offset, std::span<std::uint8_t> destination) {
    // A read that is only partly inside refills from its own start: with a window of 0 to 4096,
    // 100 bytes at 4050 would end at 4150, so the window moves to 4050.
    if (offset < windowStart_ || offset + destination.size() > windowEnd_) {
        if (!window_) window_ = std::make_unique_for_overwrite<std::uint8_t[]>(windowBytes);
        windowStart_ = offset;
        // Uses the count really read, so the window is shorter near the end of the file.
        windowEnd_ = offset + file_->read(offset, {window_.get(), windowBytes});
    }
    const std::uint64_t available = std::min<std::uint64_t>(destination.size(), windowEnd_ - offset);
    std::copy_n(window_.get() + (offset - windowStart_), available, destination.data());
    return available;
}

template <typename Copy>
std::uint64_t MemoryMappedStorage::transfer(std::uint64_t count, Copy copy) {
    // `position_` never exceeds the size, so the difference cannot wrap; at the end it is 0 and a
    // non-empty request fails.
    const std::uint64_t copied = copy(viewOffset_ + position_, std::min(count, size() - position_));
    position_ += copied;
    if (copied < count) {
        // The bytes that did fit stay counted and the position stays behind them. The `ok` test
        // below keeps a transfer that reaches the end from reviving a failed storage.
        markFailed();
    } else if (position_ == size() && ok()) {
        setState(StorageState::AtEnd);
    }
    return copied;
}

} // namespace QV::GP
