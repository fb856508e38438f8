#include "gp/container/MultiPartStorage.h"

#include <algorithm>
#include <utility>

namespace QV::GP {

std::uint64_t MultiPartStorage::read(void* destination, std::uint64_t count) {
    if (!hasCurrentPart()) return 0;
    std::uint64_t total = 0;
    while (true) {
        const std::uint64_t room = roomInCurrentPart();
        const std::uint64_t wanted = std::min(count - total, room);
        const std::uint64_t received = currentPart().read(static_cast<std::uint8_t*>(destination) + total, wanted);
        total += received;

        const bool inLastPart = current_->index + 1 == partCount();
        if (received == wanted && (total == count || (total == 0 && inLastPart))) {
            setState(wanted == room ? StorageState::AtEnd : StorageState::Good);
            return total;
        }
        if (received < wanted || inLastPart || !selectPart(current_->index + 1)) {
            setState(StorageState::Failed);
            return total;
        }
    }
}

std::uint64_t MultiPartStorage::write(const void* source, std::uint64_t count) {
    std::uint64_t total = 0;
    bool healthy = count > 0 && isWritable(mode()) && hasCurrentPart();
    while (healthy && total < count) {
        const std::uint64_t piece = std::min(count - total, roomInCurrentPart());
        healthy = piece > 0 ? currentPart().write(static_cast<const std::uint8_t*>(source) + total, piece) == piece
                            : currentPart().flush() && selectPart(current_->index + 1);
        total += piece;
    }
    setState(healthy ? StorageState::Good : StorageState::Failed);
    return healthy ? total : 0;
}

std::int64_t MultiPartStorage::tell64() {
    const std::int64_t position = current_ ? currentPart().tell64() : noPosition;
    if (position != noPosition) return positionAfter(current_->start, position);
    setState(StorageState::Failed);
    return noPosition;
}

void MultiPartStorage::seek64(std::int64_t offset, SeekOrigin origin) {
    if (!acceptsSeek(origin)) return;
    std::int64_t target = offset;
    if (origin == SeekOrigin::Current && current_) {
        target = positionAfter(static_cast<std::uint64_t>(tell64()), offset);
    } else if (origin == SeekOrigin::End && offset >= 0) {
        target = positionAfter(totalSize(), -offset);
    }
    if (target < 0) return setState(StorageState::Failed);
    seekTo(static_cast<std::uint64_t>(target));
}

bool MultiPartStorage::closePart(std::size_t index) {
    if (!part(index)) return true;
    if (current_ && current_->index == index) {
        current_.reset();
        markFailed();
    }
    return std::exchange(parts_[index], nullptr)->close();
}

bool MultiPartStorage::closeAll() {
    bool complete = true;
    for (std::size_t index = 0; index < partCount(); ++index)
        complete = closePart(index) && complete;
    parts_.clear();
    current_.reset();
    setClosed();
    return complete;
}

bool MultiPartStorage::flush() {
    bool complete = true;
    for (const auto& part : parts_)
        complete = (!part || part->flush()) && complete;
    if (!complete) markFailed();
    return complete;
}

std::optional<MultiPartStorage::PartLocation> MultiPartStorage::locate(std::uint64_t position) {
    for (PartLocation location; location.index < partCount(); ++location.index) {
        const std::uint64_t capacity = partCapacity(location.index);
        if (capacity == 0) break;
        if (position - location.start < capacity) return location;
        location.start += capacity;
        if (position == location.start && isWritable(mode())) return PartLocation{location.index + 1, position};
    }
    return std::nullopt;
}

std::uint64_t MultiPartStorage::sizeOfParts(std::size_t count) {
    std::uint64_t size = 0;
    for (std::size_t index = 0; index < count; ++index)
        size += partSize(index);
    return size;
}

std::uint64_t MultiPartStorage::partSize(std::size_t index) {
    return part(index) ? part(index)->size() : 0;
}

std::uint64_t MultiPartStorage::partCapacity(std::size_t index) {
    const bool canGrow = isWritable(mode()) && index + 1 >= partCount();
    return canGrow ? std::max(partSize(index), static_cast<std::uint64_t>(maxPartSize_)) : partSize(index);
}

void MultiPartStorage::setPart(std::size_t index, std::unique_ptr<FileStorage> part) {
    parts_.resize(std::max(parts_.size(), index + 1));
    parts_[index] = std::move(part);
}

/// Makes a part current, at its first byte.
bool MultiPartStorage::selectPart(std::size_t index) {
    current_.reset();
    const bool mayOpen = index < partCount() || isWritable(mode());
    if (part(index) || (mayOpen && openPart(index))) {
        part(index)->seek64(0, SeekOrigin::Begin);
        if (part(index)->ok()) current_ = {index, sizeOfParts(index)};
    }
    if (!current_) setState(StorageState::Failed);
    return current_.has_value();
}

std::uint64_t MultiPartStorage::roomInCurrentPart() {
    const auto position = static_cast<std::uint64_t>(currentPart().tell64());
    return std::max(partCapacity(current_->index), position) - position;
}

// The end of a part belongs to that part, so that seeking never starts a new one.
void MultiPartStorage::seekTo(std::uint64_t target) {
    for (PartLocation location; location.index < partCount(); ++location.index) {
        if (!part(location.index) && !selectPart(location.index)) return;
        const std::uint64_t end = location.start + partSize(location.index);
        if (target <= end) {
            current_ = location;
            currentPart().seek64(static_cast<std::int64_t>(target - location.start), SeekOrigin::Begin);
            return setState(currentPart().state());
        }
        location.start = end;
    }
    current_.reset();
    setState(StorageState::Failed);
}

} // namespace QV::GP
