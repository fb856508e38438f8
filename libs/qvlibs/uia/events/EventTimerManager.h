#pragma once

#include "uia/events/AbstractEventTimerManagerOsBridge.h"
#include "uia/events/EventTarget.h"
#include "uia/events/Lifetime.h"

#include <chrono>
#include <list>
#include <memory>

namespace QV::UIA {

/// One registered timer. To its owner it is only an address that tells timers apart.
struct TimerEntry {
    EventTarget* target = nullptr;
    std::int32_t periodMs = 0;
    std::int32_t remainingMs = 0;
    std::int32_t priority = 0;
    std::int32_t dispatchDepth = 0;
    bool removePending = false;
};

/// The payload of `EventTimer`.
struct TimerTick {
    const TimerEntry* entry = nullptr;
    std::int32_t periodMs = 0;
};

/// Runs all periodic work of the user interface on one native timer, which exists only while there are entries.
/// The application holds the process's manager. UI thread only; handlers may add and remove timers, and
/// the application may end during one.
class EventTimerManager {
public:
    EventTimerManager();
    explicit EventTimerManager(std::unique_ptr<AbstractEventTimerManagerOsBridge> bridge);
    ~EventTimerManager();

    /// The period is rounded to whole base periods, at least one. Higher priorities are served first within a tick.
    /// Null while there is no manager.
    static const TimerEntry* addTimer(EventTarget& target, std::int32_t periodMs, std::int32_t priority);

    /// Ignores an entry that is null, gone or another target's.
    static void removeTimer(const EventTarget& target, const TimerEntry* entry);

    /// Ignored while there are timers, and unless it is positive.
    void setBasePeriod(std::int32_t periodMs);
    std::int32_t basePeriod() const { return basePeriodMs_; }

    void tick();

    /// Ticks once when the native timer has been starved for more than two base periods.
    void catchUp();

private:
    using Entries = std::list<TimerEntry>;

    const TimerEntry* add(EventTarget& target, std::int32_t periodMs, std::int32_t priority);
    void remove(Entries::iterator entry);

    /// False when the manager has gone meanwhile.
    bool advance(TimerEntry& entry);

    static inline EventTimerManager* instance_ = nullptr;

    std::unique_ptr<AbstractEventTimerManagerOsBridge> bridge_;
    std::int32_t basePeriodMs_ = 40;
    std::chrono::steady_clock::time_point lastTick_;
    Entries entries_;
    Lifetime life_;
};

} // namespace QV::UIA
