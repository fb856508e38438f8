#include "ab/vst/HostCallbackQueue.h"

namespace QV::AB {

bool HostCallbackQueue::makeHere(const std::function<bool()>& callback) {
    std::thread::id nobody;
    const bool outer = callingHost_.compare_exchange_strong(nobody, std::this_thread::get_id());
    const bool answer = callback();
    if (outer) callingHost_ = std::thread::id();
    return answer;
}

void HostCallbackQueue::sendWaiting() {
    if (callingHost_ == std::this_thread::get_id()) return;
    // One at a time, because the host may call back in and cause more.
    while (const auto callback = takeNext())
        PLATFORM::callOnCaller([&] { return makeHere(callback); });
}

std::function<bool()> HostCallbackQueue::takeNext() {
    const std::scoped_lock lock(mutex_);
    if (waiting_.empty()) return {};
    auto next = std::move(waiting_.front());
    waiting_.pop_front();
    return next;
}

bool HostCallbackQueue::sendFromUiThread(std::function<bool()> callback) {
    if (!PLATFORM::uiThreadHasCaller()) {
        const std::scoped_lock lock(mutex_);
        waiting_.push_back(std::move(callback));
        return true;
    }
    sendWaiting();
    return PLATFORM::callOnCaller([&] { return makeHere(callback); });
}

} // namespace QV::AB
