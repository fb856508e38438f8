/*
 * Turns pointer messages into mouse events, converting positions and modifiers on the way. A press
 * starts a capture, during which moves are sent as drags, and a release or a lost capture ends it.
 * `dragOffset_` gathers the distance by which a hidden pointer was moved back during the drag, and
 * is added to the position of each move.
 */
#include "uia/input/MouseInput.h"

#include "platform/desktop/Screens.h"
#include "platform/desktop/input/Pointer.h"
#include "qt/InputState.h"
#include "uia/input/InputEvents.h"
#include "uia/input/KeyTranslation.h"

#include <QCursor>
#include <QGuiApplication>

namespace QV::UIA::DETAIL {

namespace {

bool isCursorHidden() {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::BlankCursor;
}

/// A fit of the pointer's gain to the speed setting; about 1.06 at the default.
double gainAt(std::int32_t speed) {
    // Speed 10 gives about 55.8 times 0.019, or 1.06. Twice the speed gives about 3.4 times the
    // gain.
    return std::pow(speed, 1.747) * 0.019;
}

} // namespace

void MouseInput::onButton(const PLATFORM::ButtonMessage& message) {
    if (message.button == MouseButton::Right && message.action == MouseAction::Press) window_.raise();
    // Whatever is not a release captures, and a release of one button ends the capture even if
    // another is still down. The offset starts anew, so that a drag begins at the pointer's real
    // place.
    captured_ = message.action != MouseAction::Release;
    dragOffset_ = {};
    if (captured_) qv::qt::clearQtHasInput();

    MouseButtonEvent event{window_.clientPointToDip(message.position), modifierBits(message.modifiers), message.button,
                           message.action};
    window_.dispatchEvent(EventMouseButton, &event);
}

void MouseInput::onNonClientButton(const PLATFORM::NonClientButtonMessage& message) {
    // Neither the capture nor the offset changes here: a press outside the client area starts no
    // drag.
    MouseButtonEvent event{message.position.value_or(MouseButtonEvent::onChild), modifierBits(message.modifiers),
                           message.button, message.action};
    window_.dispatchEvent(EventMouseButton, &event);
}

void MouseInput::onMove(const PLATFORM::PointerMoved& message) {
    // The release went to a menu or to a drag.
    if (captured_ && !message.buttonHeld) loseCapture();

    lastPosition_ = window_.clientPointToDip(message.position);
    // The event must be built before the pointer is recentred. The new offset belongs to the moves
    // after the jump and would count the distance twice in this one.
    MouseEvent event{lastPosition_ + dragOffset_, modifierBits(message.modifiers)};
    if (captured_ && isCursorHidden()) recentreHiddenPointer();
    // The first move after a leave sends the enter event ahead of its own.
    if (!std::exchange(inside_, true)) window_.dispatchEvent(EventMouseEnter, &event);
    window_.dispatchEvent(captured_ ? EventMouseDrag : EventMouseMove, &event);
}

void MouseInput::recentreHiddenPointer() {
    constexpr PLATFORM::Margins edge{2, 2, 1, 1};
    const Rect desktop = PLATFORM::desktop().bounds;
    const Point pointer = PLATFORM::pointerPosition();
    // Nothing happens until the pointer is at the very rim of the whole desktop, where it could go
    // no further.
    if (edge.inside(desktop).contains(pointer)) return;

    const auto screens = PLATFORM::screens();
    const Rect primary = screens.empty() ? desktop : screens.front().bounds;
    const Point centre = primary.topLeft() + Point{primary.width() / 2, primary.height() / 2};
    // Adds to the offset, since a long drag may recentre many times. At one pixel per DIP, with
    // the client area at the screen's origin and the centre at x 960, a pointer at 1919 adds 959;
    // a next move to 962 is then reported as 1921.
    dragOffset_ = dragOffset_ + window_.clientPointToDip(pointer - centre);
    PLATFORM::warpPointer(centre);
}

void MouseInput::onLeave(const PLATFORM::PointerLeft& message) {
    if (!std::exchange(inside_, false)) return;
    MouseEvent event{window_.clientPointToDip(message.position), currentModifiers()};
    window_.dispatchEvent(EventMouseLeave, &event);
}

void MouseInput::onWheel(const PLATFORM::WheelMessage& message) {
    // Taking away the client area's origin on the screen leaves client pixels: 500 on the screen
    // with the origin at 400 gives 100. Shift makes the wheel horizontal.
    MouseWheelEvent event{message.screenPosition - window_.clientPointToScreen({}), modifierBits(message.modifiers),
                          message.delta, !message.modifiers.shift};
    window_.dispatchEvent(EventMouseWheel, &event);
}

void MouseInput::onRawMotion(const PLATFORM::RawMotionMessage& message) {
    const double gain = gainAt(message.speed);
    // The position is that of the last move, without the drag's offset; only the motion is scaled.
    RawMotionEvent event{lastPosition_, currentModifiers(), message.dx * gain, message.dy * gain};
    window_.dispatchEvent(EventMouseRawMotion, &event);
}

void MouseInput::loseCapture() {
    // Cleared before the event goes out, so that a move handled while the listener runs is no
    // longer a drag.
    captured_ = false;
    dragOffset_ = {};
    window_.dispatchEvent(EventCaptureLost);
}

} // namespace QV::UIA::DETAIL
