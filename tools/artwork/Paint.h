#pragma once

#include <QBrush>
#include <QColor>
#include <QPainter>

#include <initializer_list>

/// The artwork is drawn in scene units, the coordinates of the QML, and lit from above.
namespace artwork {

namespace palette {

inline constexpr QColor accent{0xff, 0x6a, 0x4d};
inline constexpr QColor accentHot{0xff, 0xb4, 0x94};
inline constexpr QColor ink{0xee, 0xf0, 0xf3};
inline constexpr QColor engraving{0x84, 0x8a, 0x94};
inline constexpr QColor groove{0x0a, 0x0b, 0x0d};

} // namespace palette

using Stops = std::initializer_list<QGradientStop>;

QColor faded(QColor color, double opacity);
QColor light(double opacity);
QColor shade(double opacity);

QBrush linearGradient(QPointF from, QPointF to, Stops stops);
QBrush verticalGradient(double top, double bottom, Stops stops);
QBrush radialGradient(QPointF centre, double radius, Stops stops);
QPen roundPen(const QBrush& brush, double width);

/// Angles are in degrees, clockwise from twelve o'clock.
QPointF onCircle(QPointF centre, double radius, double degrees);

/// Where a knob points at a value from 0 to 1.
double knobAngle(double value);

void fillDisc(QPainter& painter, QPointF centre, double radius, const QBrush& brush);
void fillRounded(QPainter& painter, const QRectF& box, double radius, const QBrush& brush);
void strokeLine(QPainter& painter, QPointF from, QPointF to, const QPen& pen);
void strokeArc(QPainter& painter, QPointF centre, double radius, double fromDegrees, double toDegrees, const QPen& pen);

/// A disc whose edge fades out over `blur` to either side: a shadow or a halo.
void fillSoftDisc(QPainter& painter, QPointF centre, double radius, double blur, const QColor& color);

/// A slot milled into the panel, its lower edge catching the light.
void drawRecess(QPainter& painter, const QRectF& box, double radius);

} // namespace artwork
