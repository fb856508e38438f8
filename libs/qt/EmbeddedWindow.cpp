#include "qt/EmbeddedWindow.h"

#include "platform/desktop/window/WindowTree.h"

namespace qv::qt {

EmbeddedWindow::~EmbeddedWindow() {
    detach();
    if (!placeholder_) return;

    // A parent would delete them.
    for (QWindow* parked : placeholder_->findChildren<QWindow*>(Qt::FindDirectChildrenOnly)) {
        parked->hide();
        parked->setParent(nullptr);
    }
}

bool EmbeddedWindow::attach(WId hostWindow, QWindow& window) {
    detach();
    if (QV::PLATFORM::isWindow(hostWindow)) hostWrapper_.reset(QWindow::fromWinId(hostWindow));
    if (!hostWrapper_) return false;

    window_ = &window;
    window.setParent(hostWrapper_.get());
    window.setPosition(0, 0);
    window.show();
    return true;
}

void EmbeddedWindow::detach() {
    if (window_) {
        // The host may have destroyed its window already, and the native half of ours with it.
        if (window_->handle() && !QV::PLATFORM::isWindow(window_->winId())) window_->destroy();

        if (!placeholder_) placeholder_ = std::make_unique<QWindow>();
        window_->setParent(placeholder_.get());

        // A round trip: the host destroys its window on another connection as soon as we return.
        QV::PLATFORM::isWindow(placeholder_->winId());
        window_.clear();
    }
    hostWrapper_.reset();
}

} // namespace qv::qt
