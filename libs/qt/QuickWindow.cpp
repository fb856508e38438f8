#include "qt/QuickWindow.h"

#include "platform/desktop/window/WindowTree.h"
#include "qt/InputState.h"

#include <QQuickItem>

#include <string_view>

namespace qv::qt {

namespace {

/// Such an item hosts native content, which may hold the keyboard focus itself.
bool isHybridItem(const QQuickItem& item) {
    for (const QMetaObject* type = item.metaObject(); type; type = type->superClass()) {
        if (std::string_view(type->className()).find("HybridItem") != std::string_view::npos) return true;
    }
    return false;
}

bool isModifier(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Meta || key == Qt::Key_Alt;
}

} // namespace

QuickWindow::QuickWindow(QWindow* parent) : QQuickWindow(parent), lastFocusItem_(activeFocusItem()) {
    connect(this, &QQuickWindow::activeFocusItemChanged, this, &QuickWindow::followFocusItem);
}

// The base class moves the focus as it deletes its items.
QuickWindow::~QuickWindow() {
    disconnect(this, &QQuickWindow::activeFocusItemChanged, this, &QuickWindow::followFocusItem);
}

void QuickWindow::setKeyboardGrab(bool enabled, bool force) {
    const bool wasEnabled = std::exchange(keyboardGrab_, enabled);
    if (enabled && (!wasEnabled || force) && handle()) QV::PLATFORM::focusWindow(winId());
}

void QuickWindow::followFocusItem() {
    QQuickItem* const item = activeFocusItem();
    if (!item) {
        // Forgotten, or the same item would get no keys when the window is activated again.
        lastFocusItem_.clear();
        keyboardGrab_ = false;
    } else if (item != lastFocusItem_) {
        lastFocusItem_ = item;
        setKeyboardGrab(true, !isHybridItem(*item));
    }
}

bool QuickWindow::takesKeys() const {
    return keyboardGrab_ && activeFocusItem() != contentItem();
}

void QuickWindow::keyPressEvent(QKeyEvent* event) {
    setQtHasInput();
    if (!takesKeys()) return event->ignore();
    QQuickWindow::keyPressEvent(event);
    if (isModifier(event->key())) event->ignore();
}

void QuickWindow::keyReleaseEvent(QKeyEvent* event) {
    setQtHasInput();
    if (!takesKeys()) return event->ignore();
    QQuickWindow::keyReleaseEvent(event);
}

void QuickWindow::mousePressEvent(QMouseEvent* event) {
    setQtHasInput();

    // Qt asks for the focus only when it knows that it has none, and a window manager may just have taken it.
    QV::PLATFORM::focusWindow(winId());
    QQuickWindow::mousePressEvent(event);
}

void QuickWindow::mouseReleaseEvent(QMouseEvent* event) {
    setQtHasInput();
    QQuickWindow::mouseReleaseEvent(event);
}

} // namespace qv::qt
