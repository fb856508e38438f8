#pragma once

#include "uia/events/EventTarget.h"

#include <functional>
#include <memory>
#include <set>

namespace QV::UIA {

class InternalPayload;
class Window;

/// To be called for a drag source, drop target or listener that goes during a drag. Windows do it themselves.
void removeFromDrag(const EventTarget& target);

/// Whether a drag that this process started is under way.
bool isDragActive();

namespace DETAIL {

class DirectDataObject;

/// There is one drag at a time. UI thread only.
struct DragState {
    // While something is dragged over one of our windows.
    EventTarget* currentTarget = nullptr;
    std::uint32_t lastEffect = 0;
    std::set<EventTarget*> listeners;

    // While we are the source.
    bool dragActive = false;
    EventTarget* dragSource = nullptr;
    std::function<void()> onDragFinished;
    std::shared_ptr<InternalPayload> currentPayload;
    Window* sourceWindow = nullptr;
    std::shared_ptr<const DirectDataObject> dataObject; ///< Empty on the Qt path.

    void notifyListeners(EventId id, void* payload) const;
};

DragState& dragState();

} // namespace DETAIL

} // namespace QV::UIA
