#include "gp/storage/MemoryMappedStorage.h"

#include <algorithm>

namespace QV::GP {

bool MemoryMappedStorage::open(const std::filesystem::path& path, OpenMode mode, std::uint64_t viewOffset) {
    close();
    auto file = PLATFORM::MappedFile::open(path, isWritable(mode));
    if (!file || viewOffset > file->bytes().size()) return false;
    bytes_ = file->bytes().subspan(viewOffset);
    file_ = std::move(file);
    setOpened(mode);
    return true;
}

void MemoryMappedStorage::close() {
    file_.reset();
    bytes_ = {};
    position_ = 0;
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
    const auto taken = take(count);
    std::ranges::copy(taken, static_cast<std::uint8_t*>(destination));
    return taken.size();
}

std::uint64_t MemoryMappedStorage::write(const void* source, std::uint64_t count) {
    if (!isWritable(mode())) {
        setState(StorageState::Failed);
        return 0;
    }
    const auto taken = take(count);
    std::copy_n(static_cast<const std::uint8_t*>(source), taken.size(), taken.begin());
    return taken.size() == count ? count : 0;
}

std::int64_t MemoryMappedStorage::tell64() {
    return file_ ? static_cast<std::int64_t>(position_) : noPosition;
}

void MemoryMappedStorage::seek64(std::int64_t offset, SeekOrigin origin) {
    // A target before the start wraps around and so fails the same test as one past the end.
    const auto distance = static_cast<std::uint64_t>(offset);
    const std::uint64_t target = origin == SeekOrigin::Begin     ? distance
                                 : origin == SeekOrigin::Current ? position_ + distance
                                                                 : size() - distance;
    if (target >= size()) return setState(StorageState::Failed);
    position_ = target;
}

std::span<std::uint8_t> MemoryMappedStorage::take(std::uint64_t count) {
    const auto taken = bytes_.subspan(position_, std::min(count, size() - position_));
    position_ += taken.size();
    if (taken.size() < count) {
        markFailed();
    } else if (position_ == size() && ok()) {
        setState(StorageState::AtEnd);
    }
    return taken;
}

} // namespace QV::GP
