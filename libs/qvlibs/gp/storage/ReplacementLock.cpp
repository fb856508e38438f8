#include "gp/storage/ReplacementLock.h"

#include "gp/storage/FileLock.h"

#include <utility>

namespace QV::GP {
namespace {

namespace fs = std::filesystem;
using PLATFORM::File;
using PLATFORM::NameLock;

/// Whatever stands at the path, a link to nothing included.
bool isTaken(const fs::path& path) {
    std::error_code ignored;
    return fs::exists(fs::symlink_status(path, ignored));
}

} // namespace

ReplacementLock::Attempt ReplacementLock::acquire(const fs::path& path, std::chrono::milliseconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        if (auto file = File::open(path, File::Access::Read)) {
            const auto result = FileLock(*file).lockBefore(deadline);
            if (result != FileLock::Result::Taken)
                return {.lock = std::nullopt, .busy = result == FileLock::Result::Busy};
            // The holder before may have replaced or removed the file that was opened.
            if (file->isAt(path)) return {.lock = ReplacementLock(std::move(*file)), .busy = false};
            FileLock(*file).unlock();
            continue;
        }
        if (isTaken(path)) return {};
        auto name = NameLock::open(path.parent_path(), path.filename());
        if (!name) return {};
        const auto result = retryWhileBusy(deadline, [&] { return name->lock(); });
        if (result != FileLock::Result::Taken) return {.lock = std::nullopt, .busy = result == FileLock::Result::Busy};
        // The holder before may have made it.
        if (!isTaken(path)) return {.lock = ReplacementLock(std::move(*name)), .busy = false};
    }
}

ReplacementLock::ReplacementLock(ReplacementLock&& other) noexcept
    : file_(std::exchange(other.file_, std::nullopt)), name_(std::exchange(other.name_, std::nullopt)) {}

ReplacementLock::~ReplacementLock() {
    // A child process forked meanwhile shares the lock, so closing alone might not release it.
    if (file_) FileLock(*file_).unlock();
}

} // namespace QV::GP
