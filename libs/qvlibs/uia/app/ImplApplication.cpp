#include "uia/app/ImplApplication.h"

namespace QV::UIA::DETAIL {

TimerHandle ImplApplication::executeAfter(std::chrono::microseconds delay, std::function<void()> call) {
    const std::uint64_t id = nextTimerId_++;
    auto timer = std::make_unique<PLATFORM::Timer>([this, id] { fire(id); });
    timer->start(std::chrono::duration_cast<std::chrono::milliseconds>(delay));
    delayedCalls_[id] = {std::move(call), std::move(timer)};
    return {id};
}

// Extracted rather than erased, so that the call's destructor finds the table in order.
void ImplApplication::cancelExecuteAfter(TimerHandle handle) {
    delayedCalls_.extract(handle.id);
}

void ImplApplication::fire(std::uint64_t id) {
    const auto due = delayedCalls_.extract(id);
    if (due.empty()) return;
    due.mapped().timer->stop();
    due.mapped().call();
}

} // namespace QV::UIA::DETAIL
