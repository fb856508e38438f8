/*
 * Translates the phases of a drag over a window into events, and remembers the answers from one
 * message to the next. `dispatchDragOver` asks the window and stores the target, its effect and
 * the listeners in the shared drag state. A drop goes to that stored target without asking again,
 * so it depends on the drag-over before it. Leaving, which also ends each drop, notifies those
 * involved and clears what was stored.
 */
#include "uia/drag/DropTarget.h"

#include "uia/drag/DragState.h"
#include "uia/drag/IDragDropDelegate.h"
#include "uia/input/KeyTranslation.h"
#include "uia/windows/Window.h"

#include <utility>

namespace QV::UIA::DETAIL {

namespace {

// The bits pass between message and record without translation, in both directions.
static_assert(DropEffect::copy == PLATFORM::DragMessage::Copy && DropEffect::move == PLATFORM::DragMessage::Move &&
              DropEffect::link == PLATFORM::DragMessage::Link);

// Data without an internal payload, such as text or files, belongs to no window and is offered
// everywhere. So is a payload whose source window is gone or has no handle.
bool belongsToAnotherWindow(const DragRecord& record, const Window& window) {
    InternalClipBoardFormat internal;
    if (!currentDragDropDelegate().readFormat(record, internal) || !internal.sourceWindow()) return false;
    const WindowHandle source = internal.sourceWindow()->nativeHandle();
    return source && source != window.nativeHandle();
}

void leaveAll() {
    DragState& state = dragState();
    DragRecord empty;
    state.lastEffect = DropEffect::none;
    // The target is cleared before its event is sent, so a handler that gets back here does not
    // cause a second one.
    if (EventTarget* target = std::exchange(state.currentTarget, nullptr)) target->sendEvent(EventDragLeave, &empty);
    state.notifyListeners(EventDragLeave, &empty);
    state.listeners.clear();
}

// The target stays in the state meanwhile, where it is struck out should the drop destroy it.
void drop(DragRecord& record) {
    DragState& state = dragState();
    if (!state.currentTarget) {
        state.listeners.clear();
    } else if (state.lastEffect != DropEffect::none) {
        // The target finds its last answer in the record and may change it; what it leaves there
        // becomes the message's action. A target with no effect gets no `EventDrop`, only the
        // `EventDragLeave` from `leaveAll`.
        record.effect = state.lastEffect;
        state.currentTarget->sendEvent(EventDrop, &record);
        state.notifyListeners(EventDrop, &record);
    }
    leaveAll();
}

} // namespace

void handleDragMessage(Window& window, PLATFORM::DragMessage& message) {
    using Phase = PLATFORM::DragMessage::Phase;
    if (message.phase == Phase::Leave) return leaveAll();

    // Our own native drag need not go through the desktop's types and back.
    const DragData data =
        dragState().dataObject ? DragData{.dataObject = dragState().dataObject} : DragData{message.data};
    DragRecord record{.position = window.impl()->clientPointToDip(message.position),
                      .modifiers =
                          modifierBits(message.modifiers) & (Modifier::shift | Modifier::control | Modifier::alt),
                      .data = &data,
                      .allowedEffects = message.allowedActions};
    if (message.phase == Phase::Drop) {
        drop(record);
    } else if (!dispatchDragOver(window, record)) {
        // Discards any effect that was set without the event being handled.
        record.effect = DropEffect::none;
    }
    // `firstListener` lies outside the mask, so that answer reaches the sender as 0, a refusal.
    message.action = record.effect & DropEffect::any;
}

bool dispatchDragOver(Window& window, DragRecord& record) {
    DragState& state = dragState();
    bool handled = false;
    if (!belongsToAnotherWindow(record, window)) {
        handled = window.sendEvent(EventDragOver, &record);
        state.notifyListeners(EventDragOver, &record);
    }

    // Read only after the handlers have run: if one of them destroyed the old target,
    // `removeFromDrag` has set this to null and no event is sent to it.
    EventTarget* const previous = std::exchange(state.currentTarget, nullptr);
    state.lastEffect = DropEffect::none;
    if (handled && record.target) {
        state.currentTarget = record.target;
        state.lastEffect = record.effect & ~DropEffect::firstListener;
    } else if (handled && record.effect == DropEffect::firstListener && !record.listeners.empty()) {
        // `lastEffect` stays `none` here, which is what keeps this target from getting a drop.
        state.currentTarget = record.listeners.front();
    }
    // Listeners add up over the drag, each held once, until it leaves or drops.
    state.listeners.insert(record.listeners.begin(), record.listeners.end());

    if (DragRecord empty; previous && previous != state.currentTarget) previous->sendEvent(EventDragLeave, &empty);
    return handled;
}

} // namespace QV::UIA::DETAIL
