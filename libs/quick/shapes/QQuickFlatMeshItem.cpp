/*
 * Fills the triangles of a mesh file, flattened into the unit square that the base class scales to
 * the item. `setSource` only raises a flag; the file is read during the next paint, through the
 * shared cache of `loadObject`.
 */
#include "quick/shapes/QQuickFlatMeshItem.h"

#include "quick/materials/GradientMaterialNode.h"
#include "quick/shapes/AssignIfChanged.h"
#include "quick/shapes/Mesh.h"

#include <utility>

namespace qv::quick {

namespace {

std::vector<QVector2D> trianglesOf(const QUrl& source) {
    if (source.isEmpty()) return {};
    const std::shared_ptr<const Mesh> mesh = loadObject(source);
    if (!mesh) {
        qWarning() << "QQuickFlatMeshItem loadObject failed for url:" << source;
        return {};
    }

    std::vector<QVector2D> points;
    for (const Mesh::Face& face : mesh->faces) {
        for (const Mesh::Corner& corner : face) {
            // Maps -1..1 to 0..1: a coordinate of 0.5 becomes 0.75.
            points.push_back((mesh->positionOf(corner).toVector2D() + QVector2D(1, 1)) / 2);
        }
    }
    return points;
}

class MeshNode final : public GradientMaterialNode {
public:
    MeshNode() : GradientMaterialNode(QSGGeometry::DrawTriangles) {}
};

} // namespace

void QQuickFlatMeshItem::setSource(const QUrl& value) {
    if (!assignIfChanged(source_, value)) return;
    sourceDirty_ = true;
    Q_EMIT sourceChanged();
    update();
}

QSGNode* QQuickFlatMeshItem::updatePaintNode(QSGNode* oldRoot, UpdatePaintNodeData*) {
    GradientMaterialNode* node = existingNode(oldRoot);
    if (!node) {
        node = new MeshNode;
        // A new node has no triangles yet, even if the source has not changed since the last load.
        sourceDirty_ = true;
    }
    // The flag is cleared even if loading fails, so a bad file leaves the item empty and is not
    // read again at each repaint.
    if (std::exchange(sourceDirty_, false)) node->setVertices(trianglesOf(source_));
    return updateMaterialNode(oldRoot, node);
}

} // namespace qv::quick
