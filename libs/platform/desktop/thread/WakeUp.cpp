/*
 * Turns a write to an eventfd, possible from any thread, into a handler call in the event loop of
 * the thread that made the object.
 */
#include "platform/desktop/thread/WakeUp.h"

#include "platform/desktop/thread/EventLoop.h"

#include <QSocketNotifier>
#include <sys/eventfd.h>

#include <system_error>

namespace QV::PLATFORM {

WakeUp::WakeUp(std::function<void()> handler) : descriptor_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    if (descriptor_.get() < 0) throw std::system_error(errno, std::generic_category(), "eventfd");
    notifier_ = std::make_unique<QSocketNotifier>(descriptor_.get(), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this, handler = std::move(handler)] {
        eventfd_t signalCount = 0;
        // The read resets the counter before the handler runs: three earlier signals give one
        // call, and a signal during the handler gives another.
        if (eventfd_read(descriptor_.get(), &signalCount) == 0) reportingFailure(handler);
    });
}

WakeUp::~WakeUp() = default;

void WakeUp::signal() const {
    eventfd_write(descriptor_.get(), 1);
}

} // namespace QV::PLATFORM
