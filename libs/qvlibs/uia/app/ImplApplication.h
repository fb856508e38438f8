/*
 * Queues posted calls and keeps delayed ones in a table by id, each with its own timer. An entry
 * leaves the table before its call runs, so a call may cancel itself or schedule others.
 */
#pragma once

#include "platform/desktop/thread/Timer.h"
#include "uia/app/IApplication.h"
#include "uia/events/PostedCalls.h"

#include <map>

namespace QV::UIA::DETAIL {

/// An application's posted and delayed calls. UI thread only, except for `post`.
class ImplApplication {
public:
    void post(std::function<void()> call) { postedCalls_.post(std::move(call)); }
    TimerHandle executeAfter(std::chrono::microseconds delay, std::function<void()> call);
    void cancelExecuteAfter(TimerHandle handle);

private:
    struct DelayedCall {
        std::function<void()> call;
        std::unique_ptr<PLATFORM::Timer> timer;
    };

    void fire(std::uint64_t id);

    PostedCalls postedCalls_;
    std::map<std::uint64_t, DelayedCall> delayedCalls_;
    // Counts up only, so a stale handle does not name a later call.
    std::uint64_t nextTimerId_ = 0;
};

} // namespace QV::UIA::DETAIL
