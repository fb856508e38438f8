#pragma once

#include "platform/os/File.h"

#include <chrono>
#include <functional>

namespace QV::GP {

/// Calls `tryLock` again and again while another holder keeps the lock, and answers `Busy` once the deadline has
/// passed. Holders keep such locks for one read and one write of a file, so short waits between tries cost little.
PLATFORM::File::LockResult retryWhileBusy(std::chrono::steady_clock::time_point deadline,
                                          const std::function<PLATFORM::File::LockResult()>& tryLock);

/// The exclusive whole-file lock of an open file. It holds against every other handle of the file, also within this
/// process, until it is unlocked or the file is closed.
class FileLock {
public:
    using Result = PLATFORM::File::LockResult;

    explicit FileLock(PLATFORM::File& file) : file_(file) {}

    bool lockExclusive() { return file_.lock(/*wait=*/true) == Result::Taken; }
    bool tryLockExclusive() { return file_.lock(/*wait=*/false) == Result::Taken; }
    Result lockBefore(std::chrono::steady_clock::time_point deadline) {
        return retryWhileBusy(deadline, [this] { return file_.lock(/*wait=*/false); });
    }
    bool unlock() { return file_.unlock(); }

private:
    PLATFORM::File& file_;
};

} // namespace QV::GP
