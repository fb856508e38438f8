/*
 * Drives a priority-ordered list of timers from a single native timer. Each native tick walks the
 * list, takes one base period off the entries not awaiting removal and sends `EventTimer` to the
 * targets whose time is up. Handlers may re-enter at any point, so an entry in dispatch is only
 * marked when removed, and a witness tells the walk when the manager itself has gone.
 */
#include "uia/events/EventTimerManager.h"

#include "platform/desktop/thread/EventLoop.h"
#include "platform/desktop/thread/Timer.h"

#include <algorithm>

namespace QV::UIA {

namespace {

class NativeTimerBridge final : public AbstractEventTimerManagerOsBridge {
public:
    explicit NativeTimerBridge(EventTimerManager& manager) : timer_([&manager] { manager.tick(); }) {}

    void start(std::int32_t periodMs) override {
        if (!timer_.isRunning()) timer_.start(std::chrono::milliseconds(periodMs));
    }
    void stop() override { timer_.stop(); }

private:
    PLATFORM::Timer timer_;
};

/// To the nearest multiple; exactly half rounds down.
std::int32_t roundedPeriod(std::int32_t requestedMs, std::int32_t baseMs) {
    // Zero and negative requests end here too, as one base period.
    if (requestedMs <= baseMs) return baseMs;
    const std::int32_t remainder = requestedMs % baseMs;
    // With a base of 40, a request for 60 leaves 20, which is not above 20, and gives 40; 61
    // leaves 21 and gives 80.
    return requestedMs - remainder + (remainder > baseMs / 2 ? baseMs : 0);
}

} // namespace

// The bridge gets `*this` before any member is constructed, so it may only keep the reference
// until it is started.
EventTimerManager::EventTimerManager() : EventTimerManager(std::make_unique<NativeTimerBridge>(*this)) {}

EventTimerManager::EventTimerManager(std::unique_ptr<AbstractEventTimerManagerOsBridge> bridge)
    : bridge_(std::move(bridge)) {
    instance_ = this;
}

EventTimerManager::~EventTimerManager() {
    if (!entries_.empty()) bridge_->stop();
    if (instance_ == this) instance_ = nullptr;
}

const TimerEntry* EventTimerManager::addTimer(EventTarget& target, std::int32_t periodMs, std::int32_t priority) {
    return instance_ ? instance_->add(target, periodMs, priority) : nullptr;
}

void EventTimerManager::removeTimer(const EventTarget& target, const TimerEntry* entry) {
    if (!instance_) return;
    auto& entries = instance_->entries_;
    // Entries are compared by address, so a stale pointer is never read through.
    const auto found = std::ranges::find_if(entries, [&](const TimerEntry& each) { return &each == entry; });
    if (found != entries.end() && found->target == &target) instance_->remove(found);
}

void EventTimerManager::setBasePeriod(std::int32_t periodMs) {
    if (entries_.empty() && periodMs > 0) basePeriodMs_ = periodMs;
}

const TimerEntry* EventTimerManager::add(EventTarget& target, std::int32_t periodMs, std::int32_t priority) {
    if (entries_.empty()) bridge_->start(basePeriodMs_);
    const std::int32_t period = roundedPeriod(periodMs, basePeriodMs_);
    // Stopping at the first strictly lower priority keeps equal priorities in the order of
    // registration.
    const auto lower = std::ranges::find_if(entries_, [&](const TimerEntry& each) { return each.priority < priority; });
    return &*entries_.insert(lower, {&target, period, period, priority});
}

void EventTimerManager::remove(Entries::iterator entry) {
    // `advance` still holds a reference to this entry further up the stack, so erasing waits for
    // `tick`.
    if (entry->dispatchDepth > 0) {
        entry->removePending = true;
        return;
    }
    entries_.erase(entry);
    if (entries_.empty()) bridge_->stop();
}

void EventTimerManager::tick() {
    lastTick_ = std::chrono::steady_clock::now();
    for (auto next = entries_.begin(); next != entries_.end();) {
        // A nested tick meets entries whose removal waits for the outer one; their targets may be gone.
        if (!next->removePending && !advance(*next)) return;
        // Stepping on only after the handler has returned means that `next` cannot be an entry
        // which that handler erased.
        const auto entry = next++;
        if (entry->removePending) remove(entry);
    }
}

bool EventTimerManager::advance(TimerEntry& entry) {
    entry.remainingMs -= basePeriodMs_;
    if (entry.remainingMs > 0) return true;
    // Reloaded before the handler runs, so that a nested tick counts down from a full period.
    entry.remainingMs = entry.periodMs;

    const auto life = life_.witness();
    ++entry.dispatchDepth;
    PLATFORM::reportingFailure([&entry] {
        TimerTick payload{&entry, entry.periodMs};
        entry.target->sendEvent(EventTimer, &payload);
    });
    // The entry went with the manager, so its depth must not be touched.
    if (life.ownerEnded()) return false;
    --entry.dispatchDepth;
    return true;
}

void EventTimerManager::catchUp() {
    const auto elapsed = std::chrono::floor<std::chrono::milliseconds>(std::chrono::steady_clock::now() - lastTick_);
    if (elapsed > 2 * std::chrono::milliseconds(basePeriodMs_)) tick();
}

} // namespace QV::UIA
