#pragma once

#include "quick/shapes/QQuickGradientMaterialItem.h"

#include <QUrl>

namespace qv::quick {

/// `FlatMesh` in QML: fills the triangles of an OBJ file. The mesh's (-1, -1) is the item's top left corner and
/// (1, 1) its bottom right; z is ignored.
class QQuickFlatMeshItem : public QQuickGradientMaterialItem {
    Q_OBJECT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)

public:
    explicit QQuickFlatMeshItem(QQuickItem* parent = nullptr) : QQuickGradientMaterialItem(parent) {}

    QUrl source() const { return source_; }
    void setSource(const QUrl& value);

Q_SIGNALS:
    void sourceChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* oldRoot, UpdatePaintNodeData*) override;

private:
    QUrl source_;
    bool sourceDirty_ = false;
};

} // namespace qv::quick
