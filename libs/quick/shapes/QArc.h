/*
 * Declares a Qt Quick item whose properties are the fields of a single `Arc`, flattened so that
 * QML can bind each one. The getters read the arc and the setters change it and schedule a
 * repaint; the triangles are made later, when Qt calls `updatePaintNode`. No vertices are kept in
 * the item itself.
 */
#pragma once

#include "quick/shapes/Arc.h"

#include <QQuickItem>

namespace qv::quick {

/// Draws an `Arc` in item coordinates, and nothing while its radii are invalid. The setters repaint but do not emit
/// the notify signals.
class QArc : public QQuickItem {
    Q_OBJECT
    Q_PROPERTY(float originX READ originX WRITE setOriginX NOTIFY originXChanged)
    Q_PROPERTY(float originY READ originY WRITE setOriginY NOTIFY originYChanged)
    Q_PROPERTY(float startAngle READ startAngle WRITE setStartAngle NOTIFY startAngleChanged)
    Q_PROPERTY(float endAngle READ endAngle WRITE setEndAngle NOTIFY endAngleChanged)
    Q_PROPERTY(float startInnerRadius READ startInnerRadius WRITE setStartInnerRadius NOTIFY startInnerRadiusChanged)
    Q_PROPERTY(float startOuterRadius READ startOuterRadius WRITE setStartOuterRadius NOTIFY startOuterRadiusChanged)
    Q_PROPERTY(float endInnerRadius READ endInnerRadius WRITE setEndInnerRadius NOTIFY endInnerRadiusChanged)
    Q_PROPERTY(float endOuterRadius READ endOuterRadius WRITE setEndOuterRadius NOTIFY endOuterRadiusChanged)
    Q_PROPERTY(QColor innerColor READ innerColor WRITE setInnerColor NOTIFY innerColorChanged)
    Q_PROPERTY(QColor outerColor READ outerColor WRITE setOuterColor NOTIFY outerColorChanged)
    Q_PROPERTY(QVariant segmentCount READ segmentCount WRITE setSegmentCount NOTIFY segmentCountChanged)

public:
    explicit QArc(QQuickItem* parent = nullptr);

    // The getters answer what was stored, even while the combination of radii is too inconsistent
    // to be drawn.
    float originX() const { return arc_.originX; }
    float originY() const { return arc_.originY; }
    float startAngle() const { return arc_.start.angleDegrees; }
    float endAngle() const { return arc_.end.angleDegrees; }
    float startInnerRadius() const { return arc_.start.innerRadius; }
    float startOuterRadius() const { return arc_.start.outerRadius; }
    float endInnerRadius() const { return arc_.end.innerRadius; }
    float endOuterRadius() const { return arc_.end.outerRadius; }
    QColor innerColor() const { return arc_.innerColor; }
    QColor outerColor() const { return arc_.outerColor; }
    /// Invalid while the count follows the arc's length.
    QVariant segmentCount() const;

    void setOriginX(float value);
    void setOriginY(float value);
    // Degrees are kept as given and not wrapped: 0 to 720 goes round twice, and an end below the
    // start reverses the direction.
    void setStartAngle(float value);
    void setEndAngle(float value);
    // The radii can be set in any order. Raising the inner radius to 50 while the outer one is
    // still 0 empties the item until the outer one reaches 50.
    void setStartInnerRadius(float value);
    void setStartOuterRadius(float value);
    void setEndInnerRadius(float value);
    void setEndOuterRadius(float value);
    // Takes ordinary colours; alpha is multiplied in when the vertices are built.
    void setInnerColor(const QColor& value);
    void setOuterColor(const QColor& value);
    /// Anything that does not convert to an integer makes the count follow the arc's length.
    void setSegmentCount(const QVariant& value);

Q_SIGNALS:
    void originXChanged();
    void originYChanged();
    void startAngleChanged();
    void endAngleChanged();
    void startInnerRadiusChanged();
    void startOuterRadiusChanged();
    void endInnerRadiusChanged();
    void endOuterRadiusChanged();
    void innerColorChanged();
    void outerColorChanged();
    void segmentCountChanged();

protected:
    // Qt calls this on the render thread while the GUI thread is blocked, so it can read `arc_`
    // without a lock.
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*) override;

private:
    // A default arc has no sweep, zero radii and transparent colours, so a new item shows nothing
    // until angles, an outer radius and a colour are set.
    Arc arc_;
};

} // namespace qv::quick
