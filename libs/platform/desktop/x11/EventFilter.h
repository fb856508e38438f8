#pragma once

#include <QAbstractNativeEventFilter>
#include <xcb/xcb.h>

#include <functional>
#include <memory>

namespace QV::PLATFORM::X11 {

/// Sees every X event before Qt does, for as long as it lives. The handler answers true to swallow the event, and may
/// destroy the filter.
class EventFilter final : private QAbstractNativeEventFilter {
public:
    using Handler = std::function<bool(const xcb_generic_event_t&)>;

    explicit EventFilter(Handler handler);

private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    std::shared_ptr<const Handler> handler_;
};

} // namespace QV::PLATFORM::X11
