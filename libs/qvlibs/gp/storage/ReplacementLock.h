#pragma once

#include "platform/os/File.h"

#include <chrono>
#include <filesystem>
#include <optional>

namespace QV::GP {

/// Holds a file against every other holder of this lock for it, from before it is read until it has been replaced
/// (`replaceFile`) or removed, so that no read, change and write of another process comes in between. The lock is
/// the file's own and takes no file beside it: a file that was replaced while this waited is locked anew. A missing
/// file is made, empty, to carry the lock, and removed again unless something has taken its name by the release.
class ReplacementLock {
public:
    struct Attempt;

    /// No lock when the file cannot be opened, or when another holder keeps it for longer than `patience`.
    static Attempt acquire(const std::filesystem::path& path, std::chrono::milliseconds patience);

    ReplacementLock(ReplacementLock&& other) noexcept;
    ReplacementLock& operator=(ReplacementLock&&) = delete;
    ~ReplacementLock();

private:
    ReplacementLock(std::filesystem::path path, PLATFORM::File file, bool created);

    std::filesystem::path path_;
    std::optional<PLATFORM::File> file_;
    bool created_;
};

struct ReplacementLock::Attempt {
    std::optional<ReplacementLock> lock;
    bool busy = false; ///< Another holder kept the file for all the time.
};

} // namespace QV::GP
