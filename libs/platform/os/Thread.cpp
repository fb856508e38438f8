#include "platform/os/Thread.h"

#include <pthread.h>
#include <unistd.h>

#include <cerrno>

namespace QV::PLATFORM {

bool setThreadName(const std::string& name) {
    return pthread_setname_np(pthread_self(), name.c_str()) == 0;
}

std::error_code lowerThreadPriority() {
    // Not the lowest there is: such a thread hardly runs on a busy machine, and others wait for it to end.
    constexpr int steps = 5;

    // On Linux the nice value belongs to the thread.
    errno = 0;
    const bool failed = nice(steps) == -1 && errno != 0;
    return {failed ? errno : 0, std::generic_category()};
}

} // namespace QV::PLATFORM
