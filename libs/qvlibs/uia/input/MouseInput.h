#pragma once

#include "platform/desktop/window/WindowMessages.h"
#include "uia/windows/WindowImpl.h"

namespace QV::UIA::DETAIL {

/// Turns a window's pointer messages into its mouse events.
///
/// A drag with a hidden cursor has no end: at the screen's edge the pointer is put back to the centre, and the
/// reported position goes on from where it was.
class MouseInput {
public:
    explicit MouseInput(WindowImpl& window) : window_(window) {}

    void onButton(const PLATFORM::ButtonMessage& message);
    void onNonClientButton(const PLATFORM::NonClientButtonMessage& message);
    void onMove(const PLATFORM::PointerMoved& message);
    void onLeave(const PLATFORM::PointerLeft& message);
    void onWheel(const PLATFORM::WheelMessage& message);
    void onRawMotion(const PLATFORM::RawMotionMessage& message);
    void loseCapture();

private:
    void recentreHiddenPointer();

    WindowImpl& window_;
    Point lastPosition_;
    Point dragOffset_;
    bool captured_ = false;
    bool inside_ = false;
};

} // namespace QV::UIA::DETAIL
