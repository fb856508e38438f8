#pragma once

#include "uia/app/IApplication.h"
#include "uia/events/EventTimerManager.h"

namespace QV::UIA {

/// An application without windows. Its posted and delayed calls and its timers run on an asynchronous-I/O context,
/// so they need no Qt: only `run`, or a regular `poll`.
class ApplicationHeadless : public EventTarget, public IApplication {
public:
    ApplicationHeadless();
    ~ApplicationHeadless() override;

    /// Runs what is due, without waiting.
    void poll();

    void setModule(AppModule* module) override { module_ = module; }
    std::int32_t run() override;
    bool start() override { return true; }
    void stop(bool) override {}
    bool requestQuit() override;
    void post(std::function<void()> call) override;
    void setTimerBasePeriod(std::int32_t periodMs) override { timers_.setBasePeriod(periodMs); }
    std::int32_t timerBasePeriod() const override { return timers_.basePeriod(); }
    TimerHandle executeAfter(std::chrono::microseconds delay, std::function<void()> call) override;
    void cancelExecuteAfter(TimerHandle handle) override;

    AppModule* appModule() const { return module_; }

private:
    struct Context;

    AppModule* module_ = nullptr;
    std::unique_ptr<Context> context_;
    EventTimerManager timers_;
};

/// For a host's idle call: polls a headless application, then processes the calling thread's pending Qt events.
/// Does nothing for any other application.
void pollAsioAndQtEvents(IApplication& application);

} // namespace QV::UIA
