#pragma once

#include <functional>

namespace QV::PLATFORM {

/// One round of the calling thread's Qt events; sleeps first when there are none.
void waitForEvents();

/// One round of the events that are ready. Does nothing on a thread that Qt does not run on.
void processPendingEvents();

/// Runs a handler on behalf of an event loop, which no exception may cross: it would end the host's process.
/// A failure goes to standard error. Only the unwinding of a thread that ends passes on.
void reportingFailure(const std::function<void()>& handler);

} // namespace QV::PLATFORM
