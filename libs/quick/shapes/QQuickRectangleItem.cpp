/*
 * Supplies a four-corner strip as the item's node, and builds a new one only when `existingNode`
 * yields null.
 */
#include "quick/shapes/QQuickRectangleItem.h"

#include "quick/materials/GradientMaterialNode.h"

namespace qv::quick {

namespace {

class RectangleNode final : public GradientMaterialNode {
public:
    RectangleNode() : GradientMaterialNode(QSGGeometry::DrawTriangleStrip) {
        // In strip order the middle two corners form the diagonal that both triangles share.
        constexpr QVector2D corners[] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
        setVertices(corners);
    }
};

} // namespace

QSGNode* QQuickRectangleItem::updatePaintNode(QSGNode* oldRoot, UpdatePaintNodeData*) {
    GradientMaterialNode* node = existingNode(oldRoot);
    return updateMaterialNode(oldRoot, node ? node : new RectangleNode);
}

} // namespace qv::quick
