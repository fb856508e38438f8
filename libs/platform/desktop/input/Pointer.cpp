/*
 * Answers pointer and modifier questions by asking the X server anew each time, keeping no copy of
 * the state.
 */
#include "platform/desktop/input/Pointer.h"

#include "platform/desktop/x11/Connection.h"
#include "platform/desktop/x11/Keyboard.h"
#include "platform/desktop/x11/RawInput.h"

namespace QV::PLATFORM {

namespace {

auto queryPointer() {
    return X11::ask<xcb_query_pointer, xcb_query_pointer_reply>(X11::rootWindow());
}

} // namespace

Modifiers liveModifiers() {
    const auto pointer = queryPointer();
    // A query without a reply reads as no modifier held.
    return pointer ? X11::modifiersOf(pointer->mask) : Modifiers{};
}

Point pointerPosition() {
    const auto pointer = queryPointer();
    return pointer ? Point{pointer->root_x, pointer->root_y} : Point{};
}

void warpPointer(Point screenPosition) {
    // With no source window the move is unconditional, and the position counts from the root
    // window's corner.
    X11::tell<xcb_warp_pointer_checked>(XCB_NONE, X11::rootWindow(), 0, 0, 0, 0, screenPosition.x, screenPosition.y);
}

void setRawMotionEnabled(bool enabled) {
    X11::selectRawMotion(enabled);
}

} // namespace QV::PLATFORM
