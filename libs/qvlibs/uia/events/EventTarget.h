#pragma once

#include "uia/events/EventId.h"

namespace QV::UIA {

/// A pointer-sized value that travels with an event unchanged.
using EventExtra = std::intptr_t;

/// A receiver of events. An event is a plain call on the sender's thread; its payload belongs to the sender and is
/// valid during the call. A handler passes the ids that it does not know to its base class.
class EventTarget {
public:
    virtual ~EventTarget() = default;

    /// Whether the event was handled.
    virtual bool sendEvent(EventId id, void* payload = nullptr, EventExtra extra = 0) {
        return onEvent(id, payload, extra);
    }

    /// For an event that goes to many receivers whose answers do not matter.
    virtual void notify(EventId id, void* payload = nullptr, EventExtra extra = 0) { onNotify(id, payload, extra); }

    virtual bool onEvent(EventId /*id*/, void* /*payload*/, EventExtra /*extra*/) { return false; }
    virtual void onNotify(EventId /*id*/, void* /*payload*/, EventExtra /*extra*/) {}
};

/// The payload of an event as the type that `EventId` lists for it.
template <typename Payload>
Payload& payloadAs(void* payload) {
    return *static_cast<Payload*>(payload);
}

} // namespace QV::UIA
