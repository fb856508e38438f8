/*
 * Fills an ellipse by building a disc of diameter 1 in the unit square and letting the base class
 * stretch it to the item. On each paint the vertex count is derived from the item's size, and the
 * strip is rebuilt only if that count has changed.
 */
#include "quick/shapes/QQuickCircleItem.h"

#include "quick/materials/GradientMaterialNode.h"
#include "quick/shapes/AssignIfChanged.h"

#include <algorithm>
#include <bit>
#include <numbers>
#include <vector>

namespace qv::quick {

namespace {

int vertexCountFor(QSizeF size, int oversamplingFactor) {
    constexpr double verticesPerPixel = 4;
    constexpr double maxVertexCount = 32768;
    const double pixels = std::trunc(std::max(size.width(), size.height()));
    // The negated comparison catches NaN as well as sizes below one pixel.
    if (!(pixels > 0) || oversamplingFactor <= 0) return 0;
    const double wanted = std::min(verticesPerPixel * pixels * oversamplingFactor, maxVertexCount);
    // A 100 by 60 item wants 400 vertices and gets 512, as does one 128 wide. The cap is itself a
    // power of two, so rounding up cannot exceed it.
    return static_cast<int>(std::bit_ceil(static_cast<unsigned>(wanted)));
}

/// A triangle strip from the leftmost point to the rightmost, alternating between the lower and the upper half.
std::vector<QVector2D> discStrip(int vertexCount) {
    if (vertexCount == 0) return {};
    constexpr float pi = std::numbers::pi_v<float>;
    const float step = 2 * pi / static_cast<float>(vertexCount);

    std::vector<QVector2D> strip;
    strip.reserve(vertexCount);
    strip.emplace_back(0, 0.5f);
    // The two end points stand alone and the rest come in pairs: 8 vertices are 1 + 3 * 2 + 1.
    for (int pair = 0; pair < (vertexCount - 2) / 2; ++pair) {
        const float angle = static_cast<float>(pair) * step - pi / 2;
        const float x = (1 + std::sin(angle)) / 2;
        strip.emplace_back(x, (1 + std::cos(angle)) / 2);
        strip.emplace_back(x, (1 - std::cos(angle)) / 2);
    }
    strip.emplace_back(1, 0.5f);
    return strip;
}

class CircleNode final : public GradientMaterialNode {
public:
    CircleNode() : GradientMaterialNode(QSGGeometry::DrawTriangleStrip) {}

    void setVertexCount(int count) {
        // The count alone identifies the strip, because its points do not depend on the item's
        // size.
        if (geometry()->vertexCount() != count) setVertices(discStrip(count));
    }
};

} // namespace

void QQuickCircleItem::setOversamplingFactor(int value) {
    if (!assignIfChanged(oversamplingFactor_, value)) return;
    Q_EMIT oversamplingFactorChanged();
    update();
}

QSGNode* QQuickCircleItem::updatePaintNode(QSGNode* oldRoot, UpdatePaintNodeData*) {
    auto* node = static_cast<CircleNode*>(existingNode(oldRoot));
    if (!node) node = new CircleNode;
    // Comes before `updateMaterialNode`, so a new node has its vertices when it joins the tree.
    node->setVertexCount(vertexCountFor(size(), oversamplingFactor_));
    return updateMaterialNode(oldRoot, node);
}

} // namespace qv::quick
