#include "quick/support/QMouseCursorHelper.h"

#include <QCursor>
#include <QGuiApplication>
#include <QQuickItem>

#include <atomic>

namespace qv::quick::support {

namespace {

std::atomic<bool> freezeEnabled = true;

} // namespace

QMouseCursorHelper::~QMouseCursorHelper() {
    hideCount_ = 0;
    unfreeze();
}

void QMouseCursorHelper::setFreezeEnabled(bool enabled) {
    freezeEnabled = enabled;
}

bool QMouseCursorHelper::freezeAndHideMousePointerWhilePressed(const QVariant& mouseArea) {
    auto* area = qobject_cast<QQuickItem*>(mouseArea.value<QObject*>());
    if (!freezeEnabled || !area || area->metaObject()->indexOfSignal("pressedChanged()") < 0) return false;

    unfreeze();
    // By name, as Qt keeps the class of MouseArea private.
    connect(area, SIGNAL(pressedChanged()), this, SLOT(unhideMousePointerOnRelease()));
    connect(area, &QObject::destroyed, this, &QMouseCursorHelper::unfreeze);
    mouseArea_ = area;
    frozenPosition_ = restingPosition_ = QCursor::pos();
    updateVisibility();
    return true;
}

void QMouseCursorHelper::unhideMousePointerOnRelease() {
    if (mouseArea_ && !mouseArea_->property("pressed").toBool()) unfreeze();
}

// Asking where the pointer is, rather than trusting the event, makes the move event of our own warp count as nothing.
QPointF QMouseCursorHelper::returnMousePointerToFrozenPosition(const QVariant&) {
    if (!freezeEnabled || !mouseArea_) return {};
    const QPoint current = QCursor::pos();
    const QPoint movement = restingPosition_ - current;
    if (movement.isNull()) return {};

    QCursor::setPos(frozenPosition_);
    // Some servers ignore warps. The hand may have moved on meanwhile, so the nearer of the two places decides.
    const QPoint afterWarp = QCursor::pos();
    const bool warped = (afterWarp - frozenPosition_).manhattanLength() <= (afterWarp - current).manhattanLength();
    restingPosition_ = warped ? frozenPosition_ : current;
    return movement;
}

QPointF QMouseCursorHelper::getMouseCursorPosition() const {
    return QCursor::pos();
}

void QMouseCursorHelper::setMouseCursorPosition(QPointF position) {
    QCursor::setPos(static_cast<int>(position.x()), static_cast<int>(position.y()));
}

void QMouseCursorHelper::hideCursor() {
    ++hideCount_;
    updateVisibility();
}

void QMouseCursorHelper::showCursor() {
    --hideCount_;
    updateVisibility();
}

void QMouseCursorHelper::unfreeze() {
    if (mouseArea_) mouseArea_->disconnect(this);
    mouseArea_ = nullptr;
    updateVisibility();
}

void QMouseCursorHelper::updateVisibility() {
    const bool hide = hideCount_ + (mouseArea_ ? 1 : 0) > 0;
    if (hide == hidden_) return;
    hidden_ = hide;
    if (hide) {
        QGuiApplication::setOverrideCursor(Qt::BlankCursor);
    } else {
        QGuiApplication::restoreOverrideCursor();
    }
}

} // namespace qv::quick::support
