#include "ab/vst/HostCallbackQueue.h"

namespace QV::AB {

void HostCallbackQueue::sendWaiting(const std::function<void()>& last) {
    const Turn turn(*this);
    if (!turn) return;
    makeWaiting();
    last();
    makeWaiting(); // what the host caused from inside the last
}

bool HostCallbackQueue::sendHere(const std::function<bool()>& callback) {
    const Turn turn(*this);
    if (!turn) return wait(callback);
    makeWaiting(); // the earlier ones first
    return callback();
}

bool HostCallbackQueue::wait(std::function<bool()> callback) {
    const std::scoped_lock lock(mutex_);
    waiting_.push_back(std::move(callback));
    return true;
}

// One at a time, because the host may call in and cause more.
void HostCallbackQueue::makeWaiting() {
    while (true) {
        std::function<bool()> next;
        {
            const std::scoped_lock lock(mutex_);
            if (waiting_.empty()) return;
            next = std::move(waiting_.front());
            waiting_.pop_front();
        }
        next();
    }
}

} // namespace QV::AB
