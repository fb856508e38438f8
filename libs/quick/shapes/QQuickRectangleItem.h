/*
 * Declares an item that adds no state to its gradient base and overrides only `updatePaintNode` to
 * supply the shape.
 */
#pragma once

#include "quick/shapes/QQuickGradientMaterialItem.h"

namespace qv::quick {

/// Fills the whole item.
class QQuickRectangleItem : public QQuickGradientMaterialItem {
    Q_OBJECT

public:
    explicit QQuickRectangleItem(QQuickItem* parent = nullptr) : QQuickGradientMaterialItem(parent) {}

protected:
    QSGNode* updatePaintNode(QSGNode* oldRoot, UpdatePaintNodeData*) override;
};

} // namespace qv::quick
