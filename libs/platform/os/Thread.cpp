#include "platform/os/Thread.h"

#include <cxxabi.h>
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

void rethrowIfThreadEnds() {
    try {
        throw;
    } catch (const abi::__forced_unwind&) {
        throw;
    } catch (...) {
    }
}

CancellationHold::CancellationHold() noexcept {
    pthread_setcancelstate(PTHREAD_CANCEL_DISABLE, &previousState_);
}

CancellationHold::~CancellationHold() {
    pthread_setcancelstate(previousState_, nullptr);
}

} // namespace QV::PLATFORM
