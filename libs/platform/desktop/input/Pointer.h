#pragma once

#include "platform/desktop/input/InputMessages.h"

/// The state of pointer and modifier keys at this moment, which may be later than the event being handled.
/// UI thread only.
namespace QV::PLATFORM {

Modifiers liveModifiers();

/// In device pixels of the screen.
Point pointerPosition();

/// Makes a move event like any other movement.
void warpPointer(Point screenPosition);

/// While it is on, the native window that has the focus gets `RawMotionMessage`s.
void setRawMotionEnabled(bool enabled);

} // namespace QV::PLATFORM
