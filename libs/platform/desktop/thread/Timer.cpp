/*
 * Wraps a `QTimer` and stops its handler's exceptions at `reportingFailure`.
 */
#include "platform/desktop/thread/Timer.h"

#include "platform/desktop/thread/EventLoop.h"

#include <QTimer>

#include <algorithm>

namespace QV::PLATFORM {

Timer::Timer(std::function<void()> handler) : timer_(std::make_unique<QTimer>()) {
    timer_->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer_.get(), &QTimer::timeout, [handler = std::move(handler)] { reportingFailure(handler); });
}

Timer::~Timer() = default;

void Timer::start(std::chrono::milliseconds period) {
    // A negative period becomes 0, which fires on every round of events; one beyond `int`, about
    // 24.8 days, becomes the longest that fits.
    timer_->start(static_cast<int>(std::clamp<std::int64_t>(period.count(), 0, std::numeric_limits<int>::max())));
}

void Timer::stop() {
    timer_->stop();
}

bool Timer::isRunning() const {
    return timer_->isActive();
}

} // namespace QV::PLATFORM
