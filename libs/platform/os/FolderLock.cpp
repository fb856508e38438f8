#include "platform/os/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <utility>

namespace QV::PLATFORM {

std::optional<FolderLock> FolderLock::open(const std::filesystem::path& folder) {
    const int descriptor = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return std::nullopt;
    return FolderLock(descriptor);
}

FolderLock::FolderLock(FolderLock&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}

FolderLock::~FolderLock() {
    if (descriptor_ < 0) return;
    unlock();
    close(descriptor_);
}

File::LockResult FolderLock::lock(bool wait) {
    return lockDescriptor(descriptor_, wait);
}

bool FolderLock::unlock() {
    return flock(descriptor_, LOCK_UN) == 0;
}

} // namespace QV::PLATFORM
