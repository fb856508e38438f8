#pragma once

#include "platform/os/File.h"
#include "platform/os/NameLock.h"

#include <chrono>
#include <filesystem>
#include <optional>

namespace QV::GP {

/// Holds a file against every other holder of this lock for it, from before it is read until it has been replaced
/// (`replaceFile`) or removed, so that no read, change and write of another process comes in between. The lock is
/// the file's own and takes no file beside it: a file that was replaced while this waited is locked anew. For a
/// missing file its name in the folder is locked instead, until the file has been made, so that a process that dies
/// on its way leaves nothing behind, and the folder's other new files are not held up.
class ReplacementLock {
public:
    struct Attempt;

    /// No lock when the file cannot be opened or its folder found, or when another holder keeps it for longer than
    /// `patience`.
    static Attempt acquire(const std::filesystem::path& path, std::chrono::milliseconds patience);

    ReplacementLock(ReplacementLock&& other) noexcept;
    ReplacementLock& operator=(ReplacementLock&&) = delete;
    ~ReplacementLock();

private:
    explicit ReplacementLock(PLATFORM::File file) : file_(std::move(file)) {}
    explicit ReplacementLock(PLATFORM::NameLock name) : name_(std::move(name)) {}

    std::optional<PLATFORM::File> file_;
    std::optional<PLATFORM::NameLock> name_; ///< Unlocks itself.
};

struct ReplacementLock::Attempt {
    std::optional<ReplacementLock> lock;
    bool busy = false; ///< Another holder kept the file for all the time.
};

} // namespace QV::GP
