#pragma once

#include "platform/os/Process.h"

namespace QV::GP {

/// A clock that never jumps, fit for the audio thread.
inline std::int64_t steadyNanoseconds() {
    return PLATFORM::monotonicNanoseconds();
}

} // namespace QV::GP
