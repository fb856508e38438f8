/*
 * Maps positions in a window to positions in an inner storage by adding or taking off `offset_`.
 * No position is kept here: `tell64` works it out from the inner storage at each call, so moving
 * that storage directly moves the window's position too. Reads and writes take over an inner
 * failure through `followInner`, while a seek sets the whole state anew.
 */
#include "gp/storage/RangeLimitingStorage.h"

#include <algorithm>

namespace QV::GP {

bool RangeLimitingStorage::open(std::uint64_t offset, std::uint64_t length, IStorage& inner) {
    close();
    inner_ = &inner;
    offset_ = offset;
    length_ = length;
    setOpened(inner.mode());
    if (tell64() == noPosition) close();
    return isOpen();
}

bool RangeLimitingStorage::open(std::uint64_t offset, std::uint64_t length, std::unique_ptr<IStorage> inner) {
    close();
    // Ownership is taken last, because the other overload calls `close`, which would destroy an
    // inner storage that was already held here.
    if (inner && open(offset, length, *inner)) ownedInner_ = std::move(inner);
    return isOpen();
}

void RangeLimitingStorage::close() {
    inner_ = nullptr;
    ownedInner_.reset();
    setClosed();
}

std::uint64_t RangeLimitingStorage::read(void* destination, std::uint64_t count) {
    if (!ok()) return 0;
    if (length_ != unbounded) {
        const std::int64_t position = tell64();
        if (position == noPosition) return followInner(0);
        // `tell64` has ruled out positions past `length_`, so this cannot wrap. At 90 of 100, a
        // request for 20 becomes 10.
        count = std::min(count, length_ - static_cast<std::uint64_t>(position));
    }
    return followInner(inner_->read(destination, count));
}

std::uint64_t RangeLimitingStorage::write(const void* source, std::uint64_t count) {
    return ok() ? followInner(inner_->write(source, count)) : 0;
}

std::int64_t RangeLimitingStorage::tell64() {
    const std::int64_t innerPosition = inner_ ? inner_->tell64() : noPosition;
    if (innerPosition < 0 || static_cast<std::uint64_t>(innerPosition) < offset_) return noPosition;
    const std::uint64_t position = static_cast<std::uint64_t>(innerPosition) - offset_;
    return length_ != unbounded && position > length_ ? noPosition : static_cast<std::int64_t>(position);
}

void RangeLimitingStorage::seek64(std::int64_t offset, SeekOrigin origin) {
    if (!acceptsSeek(origin)) return;
    if (offset < 0 && origin != SeekOrigin::Current) return markFailed();

    if (origin == SeekOrigin::Begin) {
        inner_->seek64(positionAfter(offset_, offset), SeekOrigin::Begin);
    } else if (origin == SeekOrigin::End && length_ != unbounded) {
        if (static_cast<std::uint64_t>(offset) > length_) return markFailed();
        // The offset counts back from the window's end: with offset 20 and length 100, a seek by
        // 10 goes to 110 inside, which is 90 in the window. More than `length_` would land before
        // its start.
        inner_->seek64(positionAfter(offset_ + length_, -offset), SeekOrigin::Begin);
    } else {
        inner_->seek64(offset, origin);
    }
    setState(stateAfterSeek());
}

std::uint64_t RangeLimitingStorage::bytesLeft() {
    if (!ok()) return 0;
    // A window may reach beyond the inner storage, so the smaller remainder counts.
    return length_ == unbounded ? inner_->bytesLeft() : std::min(bytesBefore(length_), inner_->bytesLeft());
}

std::uint64_t RangeLimitingStorage::followInner(std::uint64_t count) {
    if (!inner_->ok()) markFailed();
    return count;
}

// A seek past the window is noticed only here, after the inner storage has moved. The window's end
// counts as the end even where the inner storage goes on.
StorageState RangeLimitingStorage::stateAfterSeek() {
    if (!inner_->ok()) return inner_->state();
    const std::int64_t position = tell64();
    if (position == noPosition) return StorageState::Failed;
    const bool atEnd = length_ != unbounded && static_cast<std::uint64_t>(position) == length_;
    return atEnd ? StorageState::AtEnd : inner_->state();
}

} // namespace QV::GP
