#include "gp/storage/ReplacementLock.h"

#include "gp/storage/FileLock.h"

#include <thread>
#include <utility>

namespace QV::GP {
namespace {

namespace fs = std::filesystem;
using PLATFORM::File;
using PLATFORM::FolderLock;

/// Holders keep the lock for one read and one write of a file, so a short wait between tries costs little.
constexpr std::chrono::milliseconds retryInterval{2};

/// Whatever stands at the path, a link to nothing included.
bool isTaken(const fs::path& path) {
    std::error_code ignored;
    return fs::exists(fs::symlink_status(path, ignored));
}

} // namespace

ReplacementLock::Attempt ReplacementLock::acquire(const fs::path& path, std::chrono::milliseconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    const auto tryUntilDeadline = [&](const auto& tryLock) {
        while (!tryLock()) {
            if (std::chrono::steady_clock::now() >= deadline) return false;
            std::this_thread::sleep_for(retryInterval);
        }
        return true;
    };
    for (;;) {
        if (auto file = File::open(path, File::Access::Read)) {
            if (!tryUntilDeadline([&] { return FileLock(*file).tryLockExclusive(); }))
                return {.lock = std::nullopt, .busy = true};
            // The holder before may have replaced or removed the file that was opened.
            if (file->isAt(path)) return {.lock = ReplacementLock(std::move(*file)), .busy = false};
            FileLock(*file).unlock();
            continue;
        }
        if (isTaken(path)) return {};
        auto folder = FolderLock::open(path.parent_path());
        if (!folder) return {};
        if (!tryUntilDeadline([&] { return folder->lock(/*wait=*/false); }))
            return {.lock = std::nullopt, .busy = true};
        // The holder before may have made it.
        if (!isTaken(path)) return {.lock = ReplacementLock(std::move(*folder)), .busy = false};
    }
}

ReplacementLock::ReplacementLock(ReplacementLock&& other) noexcept
    : file_(std::exchange(other.file_, std::nullopt)), folder_(std::exchange(other.folder_, std::nullopt)) {}

ReplacementLock::~ReplacementLock() {
    // A child process forked meanwhile shares the lock, so closing alone might not release it.
    if (file_) FileLock(*file_).unlock();
}

} // namespace QV::GP
