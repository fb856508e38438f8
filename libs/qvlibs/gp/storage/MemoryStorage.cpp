/*
 * Reads and writes one block of memory through a single position. Opening closes first, which
 * clears the spans, the position and the growth settings, and then puts the new ones in place. A
 * read or write that does not fit marks the storage failed and is cut to what does, unless a write
 * can grow the buffer; `advance` then moves the position. The position never passes `size()`, so
 * `size() - position_` cannot wrap.
 */
#include "gp/storage/MemoryStorage.h"

#include <algorithm>
#include <new>

namespace QV::GP {

bool MemoryStorage::open(OpenMode mode, const void* data, std::uint64_t size) {
    close();
    bytes_ = {static_cast<const std::uint8_t*>(data), data ? size : 0};
    setOpened(mode);
    return true;
}

bool MemoryStorage::open(OpenMode mode, void* data, std::uint64_t size) {
    open(mode, static_cast<const void*>(data), size);
    // Set after the other overload, whose `close` clears it. `bytes_.size()` is 0 for a null
    // pointer, whatever size was given.
    writableBytes_ = {static_cast<std::uint8_t*>(data), bytes_.size()};
    return true;
}

bool MemoryStorage::create(OpenMode mode, std::uint64_t initialSize, std::uint64_t growthStep) {
    close();
    resize(initialSize > 0 ? initialSize : growthStep);
    growthStep_ = growthStep;
    setOpened(mode);
    return true;
}

bool MemoryStorage::createGrowing(OpenMode mode, std::uint64_t size, float growthFactor) {
    create(mode, size, 0);
    growthFactor_ = growthFactor;
    return true;
}

void MemoryStorage::close() {
    owned_ = std::vector<std::uint8_t>();
    bytes_ = writableBytes_ = {};
    position_ = growthStep_ = 0;
    growthFactor_ = 0;
    setClosed();
}

std::uint64_t MemoryStorage::read(void* destination, std::uint64_t count) {
    if (!ok()) return 0;
    if (count > size() - position_) {
        markFailed();
        count = size() - position_;
    }
    std::copy_n(data() + position_, count, static_cast<std::uint8_t*>(destination));
    return advance(count);
}

std::uint64_t MemoryStorage::write(const void* source, std::uint64_t count) {
    if (!ok()) return 0;
    if (writableBytes_.size() != size()) {
        markFailed();
        return 0;
    }
    // Where nothing can grow, 6 bytes written at position 12 of 16 store 4 and answer 4.
    if (count > size() - position_ && !grow(count)) {
        markFailed();
        count = size() - position_;
    }
    std::copy_n(static_cast<const std::uint8_t*>(source), count, writableBytes_.data() + position_);
    return advance(count);
}

std::int64_t MemoryStorage::tell64() {
    return isOpen() ? static_cast<std::int64_t>(position_) : noPosition;
}

void MemoryStorage::seek64(std::int64_t offset, SeekOrigin origin) {
    if (!acceptsSeek(origin)) return;
    const std::uint64_t base = origin == SeekOrigin::Begin ? 0 : origin == SeekOrigin::End ? size() : position_;
    const std::int64_t target = positionAfter(base, offset);
    if (target == noPosition || static_cast<std::uint64_t>(target) > size()) return markFailed();
    position_ = static_cast<std::uint64_t>(target);
    setState(position_ == size() ? StorageState::AtEnd : StorageState::Good);
}

void MemoryStorage::resize(std::uint64_t size) {
    if (size > owned_.max_size()) throw std::bad_alloc();
    owned_.resize(size);
    // Resizing can move the bytes, so both views are taken anew.
    bytes_ = writableBytes_ = owned_;
}

bool MemoryStorage::grow(std::uint64_t count) {
    const bool growable = growthStep_ > 0 || growthFactor_ > 0;
    if (fixed_ || !growable) return false;
    if (count > owned_.max_size() - position_) throw std::bad_alloc();
    resize(grownSize(position_ + count));
    setState(StorageState::Good);
    return true;
}

std::uint64_t MemoryStorage::grownSize(std::uint64_t required) const {
    // `grow` needs at least one byte more than there is, so `required - 1` cannot wrap. With a
    // step of 256, 260 gives (259 / 256 + 1) * 256 = 512.
    if (growthStep_ > 0) return ((required - 1) / growthStep_ + 1) * growthStep_;

    constexpr float largestIncrement = 0x1p32f;
    std::uint64_t grown = size();
    while (grown < required) {
        const float increment = static_cast<float>(grown) * growthFactor_;
        // From 100 bytes with a factor of 0.5, a need of 180 goes over 150 to 225. An increment
        // below 1, as from an empty buffer, might never get there, and one of 2^32 would not fit
        // the cast, so the exact need is answered.
        if (!(increment >= 1 && increment < largestIncrement)) return required;
        grown += static_cast<std::uint32_t>(increment);
    }
    return grown;
}

std::uint64_t MemoryStorage::advance(std::uint64_t count) {
    position_ += count;
    // A failure marked before the copy must outlast reaching the end.
    if (position_ == size() && ok()) setState(StorageState::AtEnd);
    return count;
}

} // namespace QV::GP
