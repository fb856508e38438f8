#pragma once

#include "platform/os/File.h"

#include <filesystem>
#include <optional>

namespace QV::PLATFORM {

/// An exclusive lock of a folder, for what is about to be made in it. It holds against every other `FolderLock` of the
/// folder, also within this process, and ends with its process.
class FolderLock {
public:
    /// Nothing when the folder cannot be opened.
    static std::optional<FolderLock> open(const std::filesystem::path& folder);

    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&&) = delete;
    /// Unlocks too: a child process forked meanwhile shares the lock, so closing alone might not release it.
    ~FolderLock();

    File::LockResult lock(bool wait);
    bool unlock();

private:
    explicit FolderLock(int descriptor) : descriptor_(descriptor) {}

    int descriptor_;
};

} // namespace QV::PLATFORM
