#pragma once

#include "quick/materials/Material.h"

#include <QSGGeometryNode>

namespace qv::quick {

/// Geometry in the unit square with a pair of materials: the renderer takes the cheaper, opaque one while the
/// inherited opacity is 1. It starts without vertices and with a flat colour. Render thread only.
class GradientMaterialNode : public QSGGeometryNode {
public:
    explicit GradientMaterialNode(QSGGeometry::DrawingMode drawingMode);

    /// Replaces the geometry. Each point is its own texture coordinate, which is where the gradient is sampled.
    void setVertices(std::span<const QVector2D> points);

    void setFlatColorMaterials(BlendMode blendMode, bool blending);

    /// Does nothing for a kind that is no gradient.
    void setGradientMaterials(GradientKind kind, GradientMapping mapping, BlendMode blendMode, bool blending);

    /// `Parameters` must be those of the materials that were set last.
    template <typename Parameters>
    void setParameters(const Parameters& parameters) {
        for (QSGMaterial* each : {material(), opaqueMaterial()}) {
            static_cast<materials::Material<Parameters>*>(each)->setParameters(parameters);
        }
        markDirty(DirtyMaterial);
    }

    void setBlending(bool blending);

private:
    template <typename Material>
    void setMaterials(GradientMapping mapping, BlendMode blendMode, bool blending);

    QSGGeometry::DrawingMode drawingMode_;
};

} // namespace qv::quick
