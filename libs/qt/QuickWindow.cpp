#include "qt/QuickWindow.h"

#include "platform/desktop/window/WindowTree.h"
#include "qt/InputState.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QSGFlatColorMaterial>
#include <QSGGeometryNode>

#include <chrono>
#include <limits>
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

/// Ample for the window manager and the host to settle where the focus of a press goes.
constexpr std::chrono::milliseconds focusSettling{250};

/// Drawn last in the canvas's layer, blended and unclipped, and so invisibly: OpenGL resolves the layer's samples
/// within the scissor of the last batch, which would leave all but a clipped item's rectangle as it was.
class LastDraw final : public QQuickItem {
public:
    explicit LastDraw(QQuickItem* canvas) : QQuickItem(canvas) {
        setFlag(ItemHasContents);
        setZ(std::numeric_limits<qreal>::max());
        setVisible(false);
    }

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override {
        QQuickItem::geometryChange(newGeometry, oldGeometry);
        update();
    }

    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override {
        auto* node = static_cast<QSGGeometryNode*>(old);
        if (!node) {
            node = new QSGGeometryNode;
            node->setGeometry(new QSGGeometry(QSGGeometry::defaultAttributes_Point2D(), 4));
            auto* material = new QSGFlatColorMaterial;
            material->setColor(Qt::transparent);
            node->setMaterial(material);
            node->setFlags(QSGNode::OwnsGeometry | QSGNode::OwnsMaterial);
        }
        QSGGeometry::updateRectGeometry(node->geometry(), boundingRect());
        node->markDirty(QSGNode::DirtyGeometry);
        return node;
    }
};

/// The layer of an item, which Qt keeps in a private class.
QObject& layerOf(const QQuickItem& item) {
    return *item.property("layer").value<QObject*>();
}

} // namespace

QuickWindow::QuickWindow(QWindow* parent)
    : QQuickWindow(parent), canvas_(new QQuickItem(contentItem())), lastDraw_(new LastDraw(canvas_)),
      lastFocusItem_(activeFocusItem()) {
    QQuickItem* const content = contentItem();
    const auto fill = [this, content] {
        canvas_->setSize(content->size());
        lastDraw_->setSize(content->size());
    };
    connect(content, &QQuickItem::widthChanged, canvas_, fill);
    connect(content, &QQuickItem::heightChanged, canvas_, fill);
    fill();

    connect(this, &QQuickWindow::activeFocusItemChanged, this, &QuickWindow::followFocusItem);

    // The base class's own handler would end a press at once; see `event`.
    disconnect(qGuiApp, &QGuiApplication::applicationStateChanged, this, nullptr);
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &QuickWindow::followApplicationState);

    heldDeactivation_.setSingleShot(true);
    heldDeactivation_.setInterval(focusSettling);
    connect(&heldDeactivation_, &QTimer::timeout, this, &QuickWindow::endHeldDeactivation);
}

// The base class moves the focus as it deletes its items.
QuickWindow::~QuickWindow() {
    disconnect(this, &QQuickWindow::activeFocusItemChanged, this, &QuickWindow::followFocusItem);
}

void QuickWindow::setKeyboardGrab(bool enabled, bool force) {
    const bool wasEnabled = std::exchange(keyboardGrab_, enabled);
    if (enabled && (!wasEnabled || force) && handle()) QV::PLATFORM::focusWindow(winId());
}

void QuickWindow::setCanvasSamples(int samples) {
    QObject& layer = layerOf(*canvas_);
    layer.setProperty("samples", samples > 1 ? samples : 0);
    layer.setProperty("enabled", samples > 1);
    lastDraw_->setVisible(samples > 1);
}

int QuickWindow::canvasSamples() const {
    const QObject& layer = layerOf(*canvas_);
    return layer.property("enabled").toBool() ? layer.property("samples").toInt() : 1;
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

// A press moves the focus here, past the host's windows: a host whose Qt is ours activates those on the way, and the
// window manager's focus for the press may come after ours. Qt Quick ends the press of a window that it deactivates
// or of an application that turns inactive, so such a turn waits until the focus has settled.
bool QuickWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowDeactivate && holdDeactivation()) return true;
    if (event->type() == QEvent::WindowActivate) heldDeactivation_.stop();
    return QQuickWindow::event(event);
}

void QuickWindow::followApplicationState(Qt::ApplicationState state) {
    if (state != Qt::ApplicationActive && holdDeactivation()) return;
    // The base class keeps it private.
    QMetaObject::invokeMethod(this, "handleApplicationStateChanged", Q_ARG(Qt::ApplicationState, state));
}

bool QuickWindow::holdDeactivation() {
    const QQuickItem* const pressed = mouseGrabberItem();
    if (!pressed || pressed->window() != this) return false;
    heldDeactivation_.start();
    return true;
}

void QuickWindow::endHeldDeactivation() {
    if (isActive()) return;
    QEvent deactivation(QEvent::WindowDeactivate);
    QQuickWindow::event(&deactivation);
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
