#pragma once

#include "platform/os/FloatingPointUnit.h"

namespace QV::GP {

/// Makes the calling thread's arithmetic fit for audio: no traps, rounding to nearest, denormals as zero.
void setupFloatingPointUnit();

/// Sets up the floating-point unit for its lifetime and then gives the thread its own settings back.
class ScopedFloatingPointSetup {
public:
    ScopedFloatingPointSetup() { setupFloatingPointUnit(); }

private:
    PLATFORM::FloatingPointEnvironmentGuard saved_;
};

/// Mark the calling thread as inside the audio callback. Nothing reads the mark; a debug build shows it.
void enterAudioThreadScope();
void leaveAudioThreadScope();

} // namespace QV::GP
