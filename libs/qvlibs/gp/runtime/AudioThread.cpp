/*
 * Sets the calling thread's floating-point modes and keeps a per-thread callback flag, which does
 * not count nested scopes.
 */
#include "gp/runtime/AudioThread.h"

#include "platform/os/FloatingPointUnit.h"

namespace QV::GP {
namespace {

thread_local bool insideAudioCallback = false;

} // namespace

void setupFloatingPointUnit() {
    PLATFORM::disableTrapsAndDenormals();
}

void enterAudioThreadScope() {
    insideAudioCallback = true;
}

void leaveAudioThreadScope() {
    insideAudioCallback = false;
}

} // namespace QV::GP
