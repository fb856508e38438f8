#include "uia/drag/DragState.h"

#include "uia/windows/Window.h"

namespace QV::UIA {

void removeFromDrag(const EventTarget& target) {
    DETAIL::DragState& state = DETAIL::dragState();
    std::erase_if(state.listeners, [&](const EventTarget* listener) { return listener == &target; });
    if (state.currentTarget == &target) state.currentTarget = nullptr;
    if (state.dragSource == &target) state.dragSource = nullptr;
    if (state.sourceWindow == &target) state.sourceWindow = nullptr;
}

bool isDragActive() {
    return DETAIL::dragState().dragActive;
}

// A listener may remove itself or another.
void DETAIL::DragState::notifyListeners(EventId id, void* payload) const {
    for (EventTarget* listener : std::set(listeners)) {
        if (listeners.contains(listener)) listener->notify(id, payload);
    }
}

// Never destroyed, as a window may outlive the statics.
DETAIL::DragState& DETAIL::dragState() {
    static auto* const state = new DragState;
    return *state;
}

} // namespace QV::UIA
