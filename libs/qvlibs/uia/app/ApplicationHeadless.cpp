/*
 * Runs posted calls, delayed calls and timer ticks on one asio context, driven by `run` or `poll`.
 * Each delayed call has a timer in a map, and its entry there decides whether the call still runs.
 * The timer manager ticks through the same delayed calls, each one scheduling the next.
 */
#include "uia/app/ApplicationHeadless.h"

#include "platform/desktop/thread/EventLoop.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>

#include <map>

namespace QV::UIA {

namespace asio = boost::asio;

namespace {

/// Ticks through a chain of delayed calls.
class DelayedCallBridge final : public AbstractEventTimerManagerOsBridge {
public:
    DelayedCallBridge(IApplication& application, std::function<void()> tick)
        : application_(application), tick_(std::move(tick)) {}

    void start(std::int32_t periodMs) override {
        nextTick_ = application_.executeAfter(std::chrono::milliseconds(periodMs), [this, periodMs] {
            // The next tick is scheduled first, so that `tick_` may call `stop` and cancel it.
            start(periodMs);
            tick_();
        });
    }
    void stop() override { application_.cancelExecuteAfter(nextTick_); }

private:
    IApplication& application_;
    std::function<void()> tick_;
    TimerHandle nextTick_;
};

} // namespace

struct ApplicationHeadless::Context {
    asio::io_context io;
    // Keeps `run` from returning while nothing is queued; `requestQuit` ends it by stopping the
    // context.
    asio::executor_work_guard<asio::io_context::executor_type> keepRunning{io.get_executor()};
    std::map<std::uint64_t, asio::steady_timer> delayedCalls;
    std::uint64_t nextTimerId = 0;
};

ApplicationHeadless::ApplicationHeadless()
    : context_(std::make_unique<Context>()),
      timers_(std::make_unique<DelayedCallBridge>(*this, [this] { timers_.tick(); })) {}

ApplicationHeadless::~ApplicationHeadless() = default;

void ApplicationHeadless::poll() {
    context_->io.poll();
}

std::int32_t ApplicationHeadless::run() {
    context_->io.run();
    return 0;
}

bool ApplicationHeadless::requestQuit() {
    // Calls still queued are left unrun.
    context_->io.stop();
    return true;
}

void ApplicationHeadless::post(std::function<void()> call) {
    asio::post(context_->io, [call = std::move(call)] { PLATFORM::reportingFailure(call); });
}

TimerHandle ApplicationHeadless::executeAfter(std::chrono::microseconds delay, std::function<void()> call) {
    const std::uint64_t id = context_->nextTimerId++;
    // Rounds down: 1999 microseconds wait 1 ms, and 999 wait 0.
    const auto wholeMs = std::chrono::duration_cast<std::chrono::milliseconds>(delay);
    auto& timer = context_->delayedCalls.try_emplace(id, context_->io, wholeMs).first->second;
    timer.async_wait([this, id, call = std::move(call)](const boost::system::error_code&) {
        // A cancelled wait also arrives here, as does one that expired just before the
        // cancellation. Both find their entry gone and skip the call. As the entry is erased
        // first, a call that cancels itself changes nothing.
        if (context_->delayedCalls.erase(id) > 0) PLATFORM::reportingFailure(call);
    });
    return {id};
}

void ApplicationHeadless::cancelExecuteAfter(TimerHandle handle) {
    // Destroying the timer cancels its wait; an unknown id does nothing.
    context_->delayedCalls.erase(handle.id);
}

void pollAsioAndQtEvents(IApplication& application) {
    auto* headless = dynamic_cast<ApplicationHeadless*>(&application);
    if (!headless) return;
    headless->poll();
    PLATFORM::processPendingEvents();
}

} // namespace QV::UIA
