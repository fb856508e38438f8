#include "uia/events/PostedCalls.h"

#include "platform/desktop/thread/EventLoop.h"

namespace QV::UIA {

void PostedCalls::post(std::function<void()> call) {
    const std::scoped_lock lock(mutex_);
    pending_.push_back(std::move(call));
    wakeUp_.signal();
}

void PostedCalls::runBatch() {
    // Local, because a call may run an event loop in which the next batch starts.
    Batch batch = std::move(spare_);
    {
        const std::scoped_lock lock(mutex_);
        batch.swap(pending_);
    }
    const auto life = life_.witness();
    for (const auto& call : batch) {
        PLATFORM::reportingFailure(call);
        if (life.ownerEnded()) return;
    }
    batch.clear();
    spare_ = std::move(batch);
}

} // namespace QV::UIA
