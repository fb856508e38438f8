#include "gp/storage/ReplacementLock.h"

#include "gp/storage/FileLock.h"

#include <thread>
#include <utility>

namespace QV::GP {
namespace {

namespace fs = std::filesystem;
using PLATFORM::File;

/// Holders keep the lock for one read and one write of a file, so a short wait between tries costs little.
constexpr std::chrono::milliseconds retryInterval{2};

/// Another process may create or remove the file between the two tries.
std::optional<File> openToLock(const fs::path& path, bool& created) {
    for (int tries = 0; tries < 2; ++tries) {
        if (auto existing = File::open(path, File::Access::Read)) {
            created = false;
            return existing;
        }
        if (auto made = File::open(path, File::Access::CreateNew)) {
            created = true;
            return made;
        }
    }
    return std::nullopt;
}

} // namespace

ReplacementLock::Attempt ReplacementLock::acquire(const fs::path& path, std::chrono::milliseconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        bool created = false;
        auto file = openToLock(path, created);
        if (!file) return {};
        while (!FileLock(*file).tryLockExclusive()) {
            if (std::chrono::steady_clock::now() >= deadline) return {.lock = std::nullopt, .busy = true};
            std::this_thread::sleep_for(retryInterval);
        }
        // The holder before may have replaced or removed the file that was opened.
        if (file->isAt(path)) return {.lock = ReplacementLock(path, std::move(*file), created), .busy = false};
        FileLock(*file).unlock();
    }
}

ReplacementLock::ReplacementLock(fs::path path, File file, bool created)
    : path_(std::move(path)), file_(std::move(file)), created_(created) {}

ReplacementLock::ReplacementLock(ReplacementLock&& other) noexcept
    : path_(std::move(other.path_)), file_(std::exchange(other.file_, std::nullopt)), created_(other.created_) {}

ReplacementLock::~ReplacementLock() {
    if (!file_) return;
    std::error_code ignored;
    if (created_ && file_->isAt(path_) && file_->size() == 0) fs::remove(path_, ignored);
    // A child process forked meanwhile shares the lock, so closing alone might not release it.
    FileLock(*file_).unlock();
}

} // namespace QV::GP
