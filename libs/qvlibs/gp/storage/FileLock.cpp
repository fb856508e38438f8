/*
 * Polls a lock attempt every two milliseconds or so until it is no longer busy or time runs out.
 */
#include "gp/storage/FileLock.h"

#include <thread>

namespace QV::GP {

PLATFORM::File::LockResult retryWhileBusy(std::chrono::steady_clock::time_point deadline,
                                          const std::function<PLATFORM::File::LockResult()>& tryLock) {
    constexpr std::chrono::milliseconds retryInterval{2};
    for (;;) {
        const auto result = tryLock();
        // Tested after the attempt, so a deadline already past still gets one try.
        if (result != PLATFORM::File::LockResult::Busy || std::chrono::steady_clock::now() >= deadline) return result;
        std::this_thread::sleep_for(retryInterval);
    }
}

} // namespace QV::GP
