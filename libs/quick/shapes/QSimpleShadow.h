#pragma once

#include <QColor>
#include <QQuickItem>

namespace qv::quick {

/// A drop shadow without a blur pass: a rounded rectangle of the item's size whose edge fades out over `blurRadius`,
/// half inside and half outside the outline.
class QSimpleShadow : public QQuickItem {
    Q_OBJECT
    Q_PROPERTY(float radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(float blurRadius READ blurRadius WRITE setBlurRadius NOTIFY blurRadiusChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    explicit QSimpleShadow(QQuickItem* parent = nullptr);

    float radius() const { return radius_; }
    float blurRadius() const { return blurRadius_; }
    QColor color() const { return color_; }

    void setRadius(float value);
    void setBlurRadius(float value);
    void setColor(const QColor& value);

Q_SIGNALS:
    void radiusChanged();
    void blurRadiusChanged();
    void colorChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*) override;

private:
    void invalidate();

    float radius_ = 0;
    float blurRadius_ = 0;
    QColor color_ = Qt::black;
    bool dirty_ = false;
};

} // namespace qv::quick
