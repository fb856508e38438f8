#include "ab/vst/HostCallbackQueue.h"

namespace QV::AB {

void HostCallbackQueue::sendWaiting(const std::function<void()>& last) {
    const Turn turn(*this);
    if (!turn) return;
    makeWaiting();
    last();
    makeWaiting(); // what the host caused from inside the last
}

bool HostCallbackQueue::sendHere(Waiting callback) {
    const Turn turn(*this);
    if (!turn) return wait(std::move(callback));
    makeWaiting(); // the earlier ones first
    return callback.call();
}

bool HostCallbackQueue::wait(Waiting callback) {
    const std::scoped_lock lock(mutex_);
    switch (callback.about) {
    case About::Other: break;
    case About::EditBoundary: replaceableValues_.erase(callback.parameter); break;
    case About::Value: {
        const std::uint64_t place = made_ + waiting_.size();
        const auto [earlier, isFirst] = replaceableValues_.try_emplace(callback.parameter, place);
        if (isFirst) break;
        waiting_[earlier->second - made_] = std::move(callback);
        return true;
    }
    }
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
            Waiting& front = waiting_.front();
            if (front.about == About::Value) {
                // Once it is made, a value is no longer the one that a later value replaces.
                const auto place = replaceableValues_.find(front.parameter);
                if (place != replaceableValues_.end() && place->second == made_) replaceableValues_.erase(place);
            }
            next = std::move(front.call);
            waiting_.pop_front();
            ++made_;
        }
        next();
    }
}

} // namespace QV::AB
