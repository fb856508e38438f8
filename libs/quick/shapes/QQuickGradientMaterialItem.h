#pragma once

#include "quick/materials/MaterialVariant.h"

#include <QColor>
#include <QQuickItem>

namespace qv::quick {

class GradientMaterialNode;

/// The base of the filled shapes. A subclass supplies geometry in the unit square, which is scaled to the item and
/// filled with `color` or with a gradient from `color` to `gradientColor`.
///
/// The setters run on the GUI thread and the node updates on the render thread while the former is blocked.
class QQuickGradientMaterialItem : public QQuickItem {
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(QString blendMode READ blendMode WRITE setBlendMode NOTIFY blendModeChanged)
    Q_PROPERTY(QString gradient READ gradient WRITE setGradient NOTIFY gradientChanged)
    Q_PROPERTY(QString gradientMapping READ gradientMapping WRITE setGradientMapping NOTIFY gradientMappingChanged)
    Q_PROPERTY(QColor gradientColor READ gradientColor WRITE setGradientColor NOTIFY gradientColorChanged)
    Q_PROPERTY(float gradientDither READ gradientDither WRITE setGradientDither NOTIFY gradientDitherChanged)
    Q_PROPERTY(QPointF gradientPoint READ gradientPoint WRITE setGradientPoint NOTIFY gradientPointChanged)
    Q_PROPERTY(float gradientAngle READ gradientAngle WRITE setGradientAngle NOTIFY gradientAngleChanged)
    Q_PROPERTY(float gradientScale READ gradientScale WRITE setGradientScale NOTIFY gradientScaleChanged)
    Q_PROPERTY(float gradientInnerRadius READ gradientInnerRadius WRITE setGradientInnerRadius NOTIFY
                   gradientInnerRadiusChanged)
    Q_PROPERTY(float gradientOuterRadius READ gradientOuterRadius WRITE setGradientOuterRadius NOTIFY
                   gradientOuterRadiusChanged)
    Q_PROPERTY(float gradientCones READ gradientCones WRITE setGradientCones NOTIFY gradientConesChanged)

public:
    QColor color() const { return color_; }
    QString blendMode() const { return blendMode_; }
    QString gradient() const { return gradient_; }
    QString gradientMapping() const { return gradientMapping_; }
    QColor gradientColor() const { return gradientColor_; }
    float gradientDither() const { return gradientDither_; }
    QPointF gradientPoint() const { return gradientPoint_; }
    float gradientAngle() const { return gradientAngle_; }
    float gradientScale() const { return gradientScale_; }
    float gradientInnerRadius() const { return gradientInnerRadius_; }
    float gradientOuterRadius() const { return gradientOuterRadius_; }
    float gradientCones() const { return gradientCones_; }

    void setColor(const QColor& value);
    void setBlendMode(const QString& value);
    void setGradient(const QString& value);
    void setGradientMapping(const QString& value);
    void setGradientColor(const QColor& value);
    void setGradientDither(float value);
    void setGradientPoint(QPointF value);
    void setGradientAngle(float value);
    void setGradientScale(float value);
    void setGradientInnerRadius(float value);
    void setGradientOuterRadius(float value);
    void setGradientCones(float value);

Q_SIGNALS:
    void colorChanged();
    void blendModeChanged();
    void gradientChanged();
    void gradientMappingChanged();
    void gradientColorChanged();
    void gradientDitherChanged();
    void gradientPointChanged();
    void gradientAngleChanged();
    void gradientScaleChanged();
    void gradientInnerRadiusChanged();
    void gradientOuterRadiusChanged();
    void gradientConesChanged();

protected:
    explicit QQuickGradientMaterialItem(QQuickItem* parent);

    /// The geometry node under the root that Qt hands to `updatePaintNode`; null when the tree must be built anew.
    static GradientMaterialNode* existingNode(QSGNode* oldRoot);

    /// The end of every `updatePaintNode`: adopts a new node, brings size and fill up to date, and answers the root.
    QSGNode* updateMaterialNode(QSGNode* oldRoot, GradientMaterialNode* node);

private:
    bool needsBlending() const;
    void createMaterials(GradientMaterialNode& node);
    void fillMaterials(GradientMaterialNode& node) const;

    QColor color_;
    /// "alpha", "add" or "additive", "multiply" or "multiplicative", "screen", "orderedTransparency".
    QString blendMode_ = QStringLiteral("alpha");
    /// "none", "linear", "radial" or "conical".
    QString gradient_ = QStringLiteral("none");
    /// "linear", "cubic", "sine" or "smoothstep".
    QString gradientMapping_ = QStringLiteral("linear");
    QColor gradientColor_;
    float gradientDither_ = 0;
    /// The origin of a linear or radial gradient, in the unit square.
    QPointF gradientPoint_{0.5, 0.5};
    /// In degrees: the direction of a linear gradient, the start of a conical one.
    float gradientAngle_ = 0;
    /// The steepness of a linear gradient, the exponent of a conical one.
    float gradientScale_ = 1;
    float gradientInnerRadius_ = 0;
    float gradientOuterRadius_ = 1;
    float gradientCones_ = 1;

    GradientKind gradientKind_ = GradientKind::Unknown;
    bool materialTypeDirty_ = false;
    bool materialDataDirty_ = false;
};

} // namespace qv::quick
