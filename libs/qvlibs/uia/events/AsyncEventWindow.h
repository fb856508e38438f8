#pragma once

#include "uia/events/EventTarget.h"

namespace QV::UIA {

/// UI thread. Either forgets all targets and undelivered events. With `tableOnly` targets can be added, but no event
/// reaches them and no Qt application is needed.
void createAsyncEventWindow(bool tableOnly);
void destroyAsyncEventWindow();

} // namespace QV::UIA

/// Carries events with an `EmptyRecord` from any thread to targets on the UI thread. Targets are addressed by number,
/// so an event for one that has gone is dropped. Open between the framework's `initialize` and `shutdown`.
namespace QV::UIA::AsyncEventWindow {

/// Never 0 for a registered target, and never used twice.
using TargetId = std::uint32_t;

/// Answers 0 while the window is closed.
TargetId addTarget(EventTarget& target);

/// Waits for a delivery that is under way on another thread.
void removeTarget(TargetId target);

/// Any thread; never waits for a handler.
void post(EventId event, TargetId target);

} // namespace QV::UIA::AsyncEventWindow
