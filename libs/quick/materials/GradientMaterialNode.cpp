/*
 * Holds a mesh and two materials of one family that differ only in whether the shader applies the
 * opacity. The constructor installs an empty mesh and flat materials, so later calls find both in
 * place. Choosing a family replaces the two materials and with them their parameters, so
 * parameters have to be set again afterwards.
 */
#include "quick/materials/GradientMaterialNode.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace qv::quick {

using namespace materials;

GradientMaterialNode::GradientMaterialNode(QSGGeometry::DrawingMode drawingMode) : drawingMode_(drawingMode) {
    // The node deletes what it holds on replacement and on destruction, so the setters pass in new
    // objects without freeing the old.
    setFlags(OwnsGeometry | OwnsMaterial | OwnsOpaqueMaterial);
    setVertices({});
    setFlatColorMaterials(BlendMode::Alpha, true);
}

void GradientMaterialNode::setVertices(std::span<const QVector2D> points) {
    // The renderer numbers the vertices of a batch with 16 bits; the wider index type keeps a node out of batches.
    const bool batchable = points.size() < std::numeric_limits<std::uint16_t>::max();
    // With 65,534 points the node still gets 16-bit indices, with 65,535 the wider type. No
    // indices are allocated: the points are drawn in the order given.
    auto* vertices = new QSGGeometry(QSGGeometry::defaultAttributes_TexturedPoint2D(), static_cast<int>(points.size()),
                                     0, batchable ? QSGGeometry::UnsignedShortType : QSGGeometry::UnsignedIntType);
    vertices->setDrawingMode(drawingMode_);
    std::ranges::transform(points, vertices->vertexDataAsTexturedPoint2D(), [](QVector2D point) {
        return QSGGeometry::TexturedPoint2D{point.x(), point.y(), point.x(), point.y()};
    });
    setGeometry(vertices);
    // A node that had no vertices is in no batch, and only a change of material makes the renderer find it one.
    markDirty(DirtyMaterial);
}

template <typename Material>
void GradientMaterialNode::setMaterials(GradientMapping mapping, BlendMode blendMode, bool blending) {
    setMaterial(new Material({.mapping = mapping, .blendMode = blendMode, .withOpacity = true}));
    setOpaqueMaterial(new Material({.mapping = mapping, .blendMode = blendMode, .withOpacity = false}));
    setBlending(blending);
}

void GradientMaterialNode::setFlatColorMaterials(BlendMode blendMode, bool blending) {
    // A flat colour has no curve, and one fixed mapping lets all of them with the same blend mode
    // share a material type.
    setMaterials<FlatColorMaterial>(GradientMapping::Linear, blendMode, blending);
}

void GradientMaterialNode::setGradientMaterials(GradientKind kind, GradientMapping mapping, BlendMode blendMode,
                                                bool blending) {
    switch (kind) {
    case GradientKind::Linear: return setMaterials<LinearGradientMaterial>(mapping, blendMode, blending);
    case GradientKind::Radial: return setMaterials<RadialGradientMaterial>(mapping, blendMode, blending);
    case GradientKind::Conical: return setMaterials<ConicalGradientMaterial>(mapping, blendMode, blending);
    case GradientKind::None:
    // The previous materials stay, with their parameters and blending flag.
    case GradientKind::Unknown: return;
    }
}

void GradientMaterialNode::setBlending(bool blending) {
    material()->setFlag(QSGMaterial::Blending, blending);
    opaqueMaterial()->setFlag(QSGMaterial::Blending, blending);
    markDirty(DirtyMaterial);
}

} // namespace qv::quick
