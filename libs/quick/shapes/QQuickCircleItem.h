#pragma once

#include "quick/shapes/QQuickGradientMaterialItem.h"

namespace qv::quick {

/// Fills the ellipse inscribed in the item. The number of vertices grows with the size, in powers of two so that an
/// animation seldom rebuilds them, and is multiplied by `oversamplingFactor`.
class QQuickCircleItem : public QQuickGradientMaterialItem {
    Q_OBJECT
    Q_PROPERTY(
        int oversamplingFactor READ oversamplingFactor WRITE setOversamplingFactor NOTIFY oversamplingFactorChanged)

public:
    explicit QQuickCircleItem(QQuickItem* parent = nullptr) : QQuickGradientMaterialItem(parent) {}

    int oversamplingFactor() const { return oversamplingFactor_; }
    void setOversamplingFactor(int value);

Q_SIGNALS:
    void oversamplingFactorChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* oldRoot, UpdatePaintNodeData*) override;

private:
    int oversamplingFactor_ = 1;
};

} // namespace qv::quick
