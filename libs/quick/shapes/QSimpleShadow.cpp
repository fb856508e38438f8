/*
 * Gathers changes of size and properties into one geometry rebuild per frame. The change signals
 * lead to `invalidate`, which sets `dirty_` and schedules `updatePaintNode`, and that call clears
 * the flag as it rebuilds the vertices.
 */
#include "quick/shapes/QSimpleShadow.h"

#include "quick/shapes/AssignIfChanged.h"
#include "quick/shapes/SimpleShadowGeometry.h"
#include "quick/shapes/VertexColorNode.h"

#include <utility>

namespace qv::quick {

QSimpleShadow::QSimpleShadow(QQuickItem* parent) : QQuickItem(parent) {
    setFlag(ItemHasContents);
    for (const auto change : {&QQuickItem::widthChanged, &QQuickItem::heightChanged}) {
        connect(this, change, this, &QSimpleShadow::invalidate);
    }
    for (const auto change :
         {&QSimpleShadow::radiusChanged, &QSimpleShadow::blurRadiusChanged, &QSimpleShadow::colorChanged}) {
        connect(this, change, this, &QSimpleShadow::invalidate);
    }
}

void QSimpleShadow::setRadius(float value) {
    if (assignIfChanged(radius_, value)) Q_EMIT radiusChanged();
}

void QSimpleShadow::setBlurRadius(float value) {
    if (assignIfChanged(blurRadius_, value)) Q_EMIT blurRadiusChanged();
}

void QSimpleShadow::setColor(const QColor& value) {
    if (assignIfChanged(color_, value)) Q_EMIT colorChanged();
}

void QSimpleShadow::invalidate() {
    dirty_ = true;
    update();
}

QSGNode* QSimpleShadow::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*) {
    auto* node = static_cast<VertexColorNode*>(oldNode);
    if (!node) {
        node = new VertexColorNode(std::make_unique<SimpleShadowGeometry>());
        // A new geometry holds only zeroed vertices, so it has to be built even if no property
        // changed since the last frame.
        dirty_ = true;
    }
    if (std::exchange(dirty_, false)) {
        static_cast<SimpleShadowGeometry*>(node->geometry())->rebuild(size(), radius_, blurRadius_, color_);
        // Without this mark the renderer may go on drawing the vertices that it already has.
        node->markDirty(QSGNode::DirtyGeometry);
    }
    return node;
}

} // namespace qv::quick
