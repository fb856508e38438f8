#include "platform/desktop/x11/EventFilter.h"

#include "platform/desktop/thread/EventLoop.h"

#include <QAbstractEventDispatcher>

namespace QV::PLATFORM::X11 {

EventFilter::EventFilter(Handler handler) : handler_(std::make_shared<const Handler>(std::move(handler))) {
    // The application refuses filters in plug-in mode; its dispatcher does not.
    if (auto* dispatcher = QAbstractEventDispatcher::instance()) dispatcher->installNativeEventFilter(this);
}

bool EventFilter::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") return false;
    const auto handler = handler_;
    bool swallowed = false;
    reportingFailure([&] { swallowed = (*handler)(*static_cast<const xcb_generic_event_t*>(message)); });
    return swallowed;
}

} // namespace QV::PLATFORM::X11
