#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace QV::UIA {

class AppModule;

/// Names one delayed call.
struct TimerHandle {
    std::uint64_t id = 0;
};

/// What the module needs of an application. UI thread only, except for `post`.
class IApplication {
public:
    virtual ~IApplication() = default;

    /// Null detaches.
    virtual void setModule(AppModule* module) = 0;

    /// The loop of a standalone program, until it is asked to quit. A plug-in never calls it.
    virtual std::int32_t run() = 0;

    virtual bool start() = 0;

    /// `created` tells whether the module's `createApplication` had succeeded.
    virtual void stop(bool created) = 0;

    virtual bool requestQuit() = 0;

    /// Any thread. Calls run on the UI thread in the order of posting; those left at the application's end never do.
    virtual void post(std::function<void()> call) = 0;

    virtual void setTimerBasePeriod(std::int32_t periodMs) = 0;
    virtual std::int32_t timerBasePeriod() const = 0;

    /// Runs `call` once. The delay counts in whole milliseconds.
    virtual TimerHandle executeAfter(std::chrono::microseconds delay, std::function<void()> call) = 0;
    virtual void cancelExecuteAfter(TimerHandle handle) = 0;
};

} // namespace QV::UIA
