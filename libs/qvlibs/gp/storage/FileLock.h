#pragma once

#include "platform/os/File.h"

namespace QV::GP {

/// The exclusive whole-file lock of an open file. It holds against every other handle of the file, also within this
/// process, until it is unlocked or the file is closed.
class FileLock {
public:
    explicit FileLock(PLATFORM::File& file) : file_(file) {}

    bool lockExclusive() { return file_.lock(/*wait=*/true); }
    bool tryLockExclusive() { return file_.lock(/*wait=*/false); }
    bool unlock() { return file_.unlock(); }

private:
    PLATFORM::File& file_;
};

} // namespace QV::GP
