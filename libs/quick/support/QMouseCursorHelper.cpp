#include "quick/support/QMouseCursorHelper.h"

#include "platform/desktop/input/Pointer.h"

#include <QCursor>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>

#include <atomic>
#include <utility>

namespace qv::quick::support {

namespace {

std::atomic<bool> freezeEnabled = true;

/// Device pixels in a 96th of an inch, as the desktop's scale has it.
double desktopScale() {
    constexpr double unscaledDpi = 96;
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen->logicalDotsPerInch() * screen->devicePixelRatio() / unscaledDpi;
}

} // namespace

QMouseCursorHelper::~QMouseCursorHelper() {
    hideCount_ = 0;
    unfreeze();
}

void QMouseCursorHelper::setFreezeEnabled(bool enabled) {
    freezeEnabled = enabled;
}

bool QMouseCursorHelper::isFreezeEnabled() {
    return freezeEnabled;
}

bool QMouseCursorHelper::freezeAndHideMousePointerWhilePressed(const QVariant& mouseArea) {
    auto* area = qobject_cast<QQuickItem*>(mouseArea.value<QObject*>());
    if (!freezeEnabled || !area || area->metaObject()->indexOfSignal("pressedChanged()") < 0) return false;

    unfreeze();
    endsOfPress_ = {
        // By name, as Qt keeps the class of MouseArea private.
        connect(area, SIGNAL(pressedChanged()), this, SLOT(unhideMousePointerOnRelease())),
        // No release reaches an area whose editor closes during the drag.
        connect(area, &QObject::destroyed, this, &QMouseCursorHelper::unfreeze),
        connect(area, &QQuickItem::windowChanged, this, &QMouseCursorHelper::unfreeze),
    };
    if (area->window()) {
        endsOfPress_.push_back(connect(area->window(), &QWindow::visibleChanged, this, &QMouseCursorHelper::unfreeze));
    }
    mouseArea_ = area;
    frozenPosition_ = restingPosition_ = getMouseCursorPosition();
    updateVisibility();
    return true;
}

void QMouseCursorHelper::unhideMousePointerOnRelease() {
    if (mouseArea_ && !mouseArea_->property("pressed").toBool()) unfreeze();
}

// Asking where the pointer is, rather than trusting the event, makes the move event of our own warp count as nothing.
QPointF QMouseCursorHelper::returnMousePointerToFrozenPosition(const QVariant&) {
    if (!freezeEnabled || !mouseArea_) return {};
    const QPointF current = getMouseCursorPosition();
    const QPointF movement = restingPosition_ - current;
    if (movement.isNull()) return {};

    setMouseCursorPosition(frozenPosition_);
    // Some servers ignore warps. The hand may have moved on meanwhile, so the nearer of the two places decides.
    const QPointF afterWarp = getMouseCursorPosition();
    const bool warped = (afterWarp - frozenPosition_).manhattanLength() <= (afterWarp - current).manhattanLength();
    restingPosition_ = warped ? frozenPosition_ : current;
    return movement / desktopScale();
}

QPointF QMouseCursorHelper::getMouseCursorPosition() const {
    const auto [x, y] = QV::PLATFORM::pointerPosition();
    return QPoint(x, y);
}

void QMouseCursorHelper::setMouseCursorPosition(QPointF position) {
    QV::PLATFORM::warpPointer({static_cast<int>(position.x()), static_cast<int>(position.y())});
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
    for (const auto& connection : std::exchange(endsOfPress_, {})) {
        disconnect(connection);
    }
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
