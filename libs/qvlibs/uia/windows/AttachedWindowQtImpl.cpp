/*
 * Answers the framework's questions about a Qt window by asking that window on each call, with no
 * copy of its state. `qtWindow_` turns null when the Qt window is deleted, and the queries then
 * fall back to 0, false, an empty rectangle or a scale of 1.
 */
#include "uia/windows/AttachedWindowQtImpl.h"

#include <QWindow>

namespace QV::UIA {

AttachedWindowQtImpl::AttachedWindowQtImpl(Window& owner, QWindow* qtWindow) : WindowImpl(owner), qtWindow_(qtWindow) {}

AttachedWindowQtImpl::~AttachedWindowQtImpl() = default;

QWindow* AttachedWindowQtImpl::qtWindow() const {
    return qtWindow_;
}

void AttachedWindowQtImpl::setQtWindow(QWindow* qtWindow) {
    qtWindow_ = qtWindow;
}

WindowHandle AttachedWindowQtImpl::nativeHandle() const {
    // `winId` creates the platform window if there is none yet.
    return qtWindow_ ? qtWindow_->winId() : 0;
}

bool AttachedWindowQtImpl::isVisible() const {
    return qtWindow_ && qtWindow_->isVisible();
}

Rect AttachedWindowQtImpl::rect(Area, Unit) const {
    if (!qtWindow_) return {};
    return Rect::at({qtWindow_->x(), qtWindow_->y()}, {qtWindow_->width(), qtWindow_->height()});
}

Point AttachedWindowQtImpl::clientPointToScreen(Point point) const {
    return PLATFORM::screenOrigin(nativeHandle()) + scaled(point, scale());
}

std::uint32_t AttachedWindowQtImpl::dpi() const {
    // A device pixel ratio of 2 gives twice `standardDpi`; without a Qt window the result is 0.
    return qtWindow_ ? static_cast<std::uint32_t>(qtWindow_->devicePixelRatio() * standardDpi) : 0;
}

float AttachedWindowQtImpl::scale() const {
    return qtWindow_ ? static_cast<float>(qtWindow_->devicePixelRatio()) : 1.0f;
}

void AttachedWindowQtImpl::setFocus() {
    // Skips the request when the focus is already here.
    if (PLATFORM::focusedWindow() != nativeHandle()) PLATFORM::focusWindow(nativeHandle());
}

bool AttachedWindowQtImpl::focusTopLevel() {
    // False means that the focus was elsewhere and has not been moved.
    if (!qtWindow_ || PLATFORM::focusedWindow() != nativeHandle()) return false;
    PLATFORM::focusWindow(PLATFORM::topLevelWindow(nativeHandle()));
    return true;
}

} // namespace QV::UIA
