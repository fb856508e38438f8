/*
 * Turns Qt's pointer, wheel, key and drag events into messages and passes them to `report`.
 * Positions run through `clientPosition`, which leads from Qt's logical window coordinates to
 * device pixels below the menu bar. Only drags change state here: the window that Qt hands the
 * event to looks for an accepting window among its descendants and itself, and keeps it in
 * `dropTarget_` so that it can be told when the drag leaves.
 */
#include "platform/desktop/window/MessageWindow.h"

#include "platform/desktop/input/Pointer.h"

#include <QGuiApplication>
#include <QtEvents>

namespace QV::PLATFORM {

namespace {

// `reportButton` casts Qt's button straight to `MouseButton`, so the values have to agree.
static_assert(int{Qt::LeftButton} == static_cast<int>(MouseButton::Left) &&
              int{Qt::RightButton} == static_cast<int>(MouseButton::Right) &&
              int{Qt::MiddleButton} == static_cast<int>(MouseButton::Middle));
static_assert(int{Qt::CopyAction} == DragMessage::Copy && int{Qt::MoveAction} == DragMessage::Move &&
              int{Qt::LinkAction} == DragMessage::Link);

constexpr Qt::MouseButtons knownButtons = Qt::LeftButton | Qt::RightButton | Qt::MiddleButton;
constexpr Qt::DropActions knownActions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;

// Qt's flags have no Caps Lock, so that one is read live.
Modifiers modifiersOf(Qt::KeyboardModifiers modifiers) {
    return {.shift = modifiers.testFlag(Qt::ShiftModifier),
            .control = modifiers.testFlag(Qt::ControlModifier),
            .alt = modifiers.testFlag(Qt::AltModifier),
            .meta = modifiers.testFlag(Qt::MetaModifier),
            .capsLock = liveModifiers().capsLock};
}

/// Qt follows the second press with an event of its own, which is left out.
MouseAction actionOf(const QMouseEvent& event) {
    if (event.type() == QEvent::MouseButtonRelease) return MouseAction::Release;
    return event.flags().testFlag(Qt::MouseEventCreatedDoubleClick) ? MouseAction::DoubleClick : MouseAction::Press;
}

} // namespace

// Scales before rounding, then takes the menu bar off: at a ratio of 1.5 with a menu 30 pixels
// high, (10, 30) becomes (15, 45) and then (15, 15). Over the menu bar y is negative.
Point MessageWindow::clientPosition(QPointF position) const {
    const QPoint pixel = (position * devicePixelRatio()).toPoint();
    return {pixel.x(), pixel.y() - menuHeight()};
}

void MessageWindow::reportButton(const QMouseEvent& event) {
    if (!knownButtons.testAnyFlag(event.button())) return;
    report(ButtonMessage{clientPosition(event.position()), modifiersOf(event.modifiers()),
                         static_cast<MouseButton>(event.button()), actionOf(event)});
}

// Also for entering, as Qt leaves out the move that a jump into the window comes with.
void MessageWindow::reportMove(const QSinglePointEvent& event) {
    const bool entering = event.type() == QEvent::Enter;
    // Qt's enter event carries neither modifiers nor buttons, so both are asked for.
    report(PointerMoved{clientPosition(event.position()), entering ? liveModifiers() : modifiersOf(event.modifiers()),
                        QGuiApplication::mouseButtons().testAnyFlags(knownButtons)});
}

void MessageWindow::reportWheel(const QWheelEvent& event) {
    // Qt swaps the axes while Alt is held.
    const int delta = event.modifiers().testFlag(Qt::AltModifier) ? event.angleDelta().x() : event.angleDelta().y();
    if (delta == 0) return;
    // The origin is that of the whole window, so the menu height that `clientPosition` took off is
    // added back.
    const Point position = screenOrigin(winId()) + clientPosition(event.position()) + Point{0, menuHeight()};
    report(WheelMessage{winId(), position, delta, modifiersOf(event.modifiers())});
}

// The server prefers a child under the pointer to the window that has the focus; the framework does not.
bool MessageWindow::reportKey(const KeyMessage& key) {
    const QWindow* addressee = qtWindowOf(key.window);
    if (!dynamic_cast<const MessageWindow*>(addressee)) return false;

    const auto* focused = dynamic_cast<const MessageWindow*>(qtWindowOf(focusedWindow()));
    if (focused && focused->isAncestorOf(addressee, ExcludeTransients)) addressee = focused;
    if (addressee != this) return false;
    // A blocked window still claims the key, but its receiver does not hear of it.
    if (!isBlocked_) report(key);
    return true;
}

// A source speaks to the top-level window only.
MessageWindow* MessageWindow::dropTargetAt(QPointF& position) {
    // The last child is asked first, so it wins where siblings overlap. `position` changes only on
    // success: with a child at (100, 50), (130, 70) becomes (30, 20).
    for (auto child = children().rbegin(); child != children().rend(); ++child) {
        auto* window = dynamic_cast<MessageWindow*>(*child);
        if (!window || !window->isVisible() || !window->geometry().contains(position.toPoint())) continue;
        QPointF inside = position - window->position();
        if (MessageWindow* target = window->dropTargetAt(inside)) {
            position = inside;
            return target;
        }
    }
    return acceptsDrops_ ? this : nullptr;
}

void MessageWindow::reportDrag(QDropEvent& event, DragMessage::Phase phase) {
    // Refused until an offered action is chosen, so the early return below leaves it refused.
    event.ignore();
    QPointF position = event.position();
    const QPointer target = dropTargetAt(position);
    // The old target hears of the leave before the new one hears of the drag. That receiver may
    // destroy windows, hence the `QPointer`.
    if (target != dropTarget_) reportDragLeave();
    if (!target) return;
    dropTarget_ = phase == DragMessage::Phase::Over ? target : nullptr;

    WindowMessage message = DragMessage{phase, event.mimeData(), target->clientPosition(position), liveModifiers(),
                                        static_cast<std::uint32_t>((event.possibleActions() & knownActions).toInt())};
    target->report(message);
    // The order decides when the answer has several bits: 3 gives Copy if the source offers it,
    // else Move.
    for (const Qt::DropAction action : {Qt::CopyAction, Qt::MoveAction, Qt::LinkAction}) {
        if (!(std::get<DragMessage>(message).action & action) || !event.possibleActions().testFlag(action)) continue;
        event.setDropAction(action);
        return event.accept();
    }
}

void MessageWindow::reportDragLeave() {
    // Cleared before the report, so a nested call finds no target to tell a second time.
    if (const QPointer target = std::exchange(dropTarget_, nullptr)) target->report(DragMessage{});
}

} // namespace QV::PLATFORM
