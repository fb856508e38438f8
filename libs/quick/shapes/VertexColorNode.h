#pragma once

#include <QSGGeometryNode>
#include <QSGVertexColorMaterial>

#include <memory>

namespace qv::quick {

/// Draws a geometry of coloured points as separate triangles.
class VertexColorNode final : public QSGGeometryNode {
public:
    explicit VertexColorNode(std::unique_ptr<QSGGeometry> triangles) {
        setFlags(OwnsGeometry | OwnsMaterial);
        triangles->setDrawingMode(QSGGeometry::DrawTriangles);
        setGeometry(triangles.release());
        setMaterial(new QSGVertexColorMaterial);
    }
};

} // namespace qv::quick
