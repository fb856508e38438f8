#include "platform/desktop/input/DragCatchUp.h"

#include "platform/desktop/x11/Connection.h"
#include "platform/desktop/x11/EventFilter.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>

namespace QV::PLATFORM {

using namespace X11;

DragCatchUp::DragCatchUp() {
    answerType_ = atom("XdndStatus");
    if (answerType_ == XCB_ATOM_NONE) return;
    answers_ = std::make_unique<EventFilter>([this](const xcb_generic_event_t& event) {
        if (typeOf(event) != XCB_CLIENT_MESSAGE) return false;
        const auto& message = eventAs<xcb_client_message_event_t>(event);
        if (message.type == answerType_ && message.format == 32) onAnswer(message.data.data32[0]);
        return false;
    });
}

DragCatchUp::~DragCatchUp() = default;

// Called just before Qt takes the answer, which lets it send the next position.
void DragCatchUp::onAnswer(std::uint32_t target) {
    // Filters run newest first, so from now on this one sees the moves before Qt's drag takes them. Those made before
    // the first answer went unseen, and after a change of target Qt has stopped waiting for the old one's answer.
    const bool repeat = !watchingMoves_ || moveLeftOut_ || target != target_;
    if (!std::exchange(watchingMoves_, true)) QCoreApplication::instance()->installEventFilter(this);
    awaitingAnswer_ = moveLeftOut_ = false;
    target_ = target;
    if (repeat)
        QMetaObject::invokeMethod(
            this, [this] { repeatMove(); }, Qt::QueuedConnection);
}

bool DragCatchUp::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::MouseMove) {
        if (awaitingAnswer_) moveLeftOut_ = true;
        awaitingAnswer_ = true;
    }
    return false;
}

// To this object, which ignores it, should the drag be over before it arrives.
void DragCatchUp::repeatMove() {
    const QPointF position = QCursor::pos();
    QMouseEvent move(QEvent::MouseMove, position, position, position, Qt::NoButton, QGuiApplication::mouseButtons(),
                     QGuiApplication::keyboardModifiers());
    QCoreApplication::sendEvent(this, &move);
}

} // namespace QV::PLATFORM
