/*
 * Connects the properties of the item to the `Arc` it draws. A setter stores its value and asks
 * for a repaint, and `updatePaintNode` later computes all the vertices anew and copies them into
 * one scene graph node. Validity is judged only at that point, so the setters accept radii in
 * whatever order they come.
 */
#include "quick/shapes/QArc.h"

#include "quick/shapes/AssignIfChanged.h"
#include "quick/shapes/VertexColorNode.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace qv::quick {

namespace {

std::vector<ColoredVertex> verticesOf(const Arc& arc) {
    // This runs before the radii are validated. `Arc::segments` takes absolute values, so negative
    // radii still give a usable size.
    std::vector<ColoredVertex> vertices(arc.maxVertexCount());
    try {
        // Trims the array to the triangles written. `std::length_error` is not caught, since the
        // room comes from the arc itself.
        vertices.resize(assign_arc(vertices, 0, arc) * verticesPerTriangle);
    } catch (const std::domain_error&) {
        // Radii pass through invalid combinations while they are set or animated one by one.
        vertices.clear();
    }
    return vertices;
}

} // namespace

QArc::QArc(QQuickItem* parent) : QQuickItem(parent) {
    // Without this flag Qt does not call `updatePaintNode`.
    setFlag(ItemHasContents);
}

QVariant QArc::segmentCount() const {
    return arc_.segmentCount ? QVariant(*arc_.segmentCount) : QVariant();
}

// As in the other setters, an equal value or NaN causes no repaint.
void QArc::setOriginX(float value) {
    if (assignIfChanged(arc_.originX, value)) update();
}

void QArc::setOriginY(float value) {
    if (assignIfChanged(arc_.originY, value)) update();
}

void QArc::setStartAngle(float value) {
    if (assignIfChanged(arc_.start.angleDegrees, value)) update();
}

void QArc::setEndAngle(float value) {
    if (assignIfChanged(arc_.end.angleDegrees, value)) update();
}

void QArc::setStartInnerRadius(float value) {
    if (assignIfChanged(arc_.start.innerRadius, value)) update();
}

void QArc::setStartOuterRadius(float value) {
    if (assignIfChanged(arc_.start.outerRadius, value)) update();
}

void QArc::setEndInnerRadius(float value) {
    if (assignIfChanged(arc_.end.innerRadius, value)) update();
}

void QArc::setEndOuterRadius(float value) {
    if (assignIfChanged(arc_.end.outerRadius, value)) update();
}

void QArc::setInnerColor(const QColor& value) {
    if (assignIfChanged(arc_.innerColor, value)) update();
}

void QArc::setOuterColor(const QColor& value) {
    if (assignIfChanged(arc_.outerColor, value)) update();
}

void QArc::setSegmentCount(const QVariant& value) {
    bool isInteger = false;
    const int count = value.toInt(&isInteger);
    // Null is tested apart from the conversion, so it clears the count even if it would convert to
    // 0. The text "12" counts as 12.
    if (assignIfChanged(arc_.segmentCount, isInteger && !value.isNull() ? std::optional(count) : std::nullopt))
        update();
}

QSGNode* QArc::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*) {
    // Qt hands back the node that the previous call returned, or null when there is none.
    auto* node = static_cast<VertexColorNode*>(oldNode);
    if (!node)
        node = new VertexColorNode(std::make_unique<QSGGeometry>(QSGGeometry::defaultAttributes_ColoredPoint2D(), 0));

    const std::vector<ColoredVertex> vertices = verticesOf(arc_);
    // Reallocation discards the old vertices, so the data pointer is fetched after it. With
    // invalid radii the node stays in place with 0 vertices.
    node->geometry()->allocate(static_cast<int>(vertices.size()));
    std::ranges::copy(vertices, node->geometry()->vertexDataAsColoredPoint2D());
    // The renderer overlooks a node that had no vertices before, unless its material is marked too.
    node->markDirty(QSGNode::DirtyGeometry | QSGNode::DirtyMaterial);
    return node;
}

} // namespace qv::quick
