#pragma once

#include "platform/os/File.h"

#include <filesystem>
#include <optional>
#include <string>

namespace QV::PLATFORM {

/// An exclusive lock of one name in a folder, for a file that is about to be made under it, which puts nothing into
/// the file system: the system drops it with its process. It holds against every other `NameLock` of the same name in
/// the same folder, also within this process, and leaves the folder's other names free. Processes meet through the
/// system's abstract socket names, which they share unless a sandbox gives them a network namespace of their own; a
/// child process forked meanwhile keeps the lock until it ends or starts another program.
class NameLock {
public:
    /// Nothing when the folder cannot be found.
    static std::optional<NameLock> open(const std::filesystem::path& folder, const std::filesystem::path& name);

    NameLock(NameLock&& other) noexcept;
    NameLock& operator=(NameLock&&) = delete;
    ~NameLock();

    /// Does not wait.
    File::LockResult lock();

private:
    explicit NameLock(std::string address) : address_(std::move(address)) {}

    std::string address_;
    int descriptor_ = -1;
};

} // namespace QV::PLATFORM
