/*
 * Small painting helpers that the rest of the artwork is built from: colours with an opacity,
 * gradients as brushes, places on a circle, and filled or stroked shapes. The shapes go through
 * fillPath and strokePath with an explicit brush or pen, so they neither use nor change the pen
 * and brush set on the painter. Angles follow one convention throughout, and strokeArc alone
 * translates it into Qt's.
 */
#include "Paint.h"

#include <QPainterPath>
#include <QtMath>

namespace artwork {

namespace {

// Qt's gradient classes keep their geometry in QGradient itself, so the brush made from the base
// reference still knows whether it is linear or radial.
QBrush withStops(QGradient&& gradient, Stops stops) {
    gradient.setStops(stops);
    return gradient;
}

} // namespace

QColor faded(QColor color, double opacity) {
    // Replaces the colour's own opacity rather than multiplying it.
    color.setAlphaF(static_cast<float>(opacity));
    return color;
}

QColor light(double opacity) {
    return faded(Qt::white, opacity);
}

QColor shade(double opacity) {
    return faded(Qt::black, opacity);
}

QBrush linearGradient(QPointF from, QPointF to, Stops stops) {
    return withStops(QLinearGradient(from, to), stops);
}

QBrush verticalGradient(double top, double bottom, Stops stops) {
    // With both ends at x = 0 the colour depends on y alone, so the brush suits a shape at any x.
    return linearGradient({0, top}, {0, bottom}, stops);
}

QBrush radialGradient(QPointF centre, double radius, Stops stops) {
    return withStops(QRadialGradient(centre, radius), stops);
}

QPen roundPen(const QBrush& brush, double width) {
    return {brush, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin};
}

QPointF onCircle(QPointF centre, double radius, double degrees) {
    const double radians = qDegreesToRadians(degrees);
    // The cosine is negated because y grows downwards: 0° lies above the centre and 90° to its
    // right.
    return centre + radius * QPointF(std::sin(radians), -std::cos(radians));
}

double knobAngle(double value) {
    constexpr double sweepDegrees = 270;
    // 0 gives -135°, 0.5 gives 0° (straight up) and 1 gives 135°. Values outside the range are not
    // clamped.
    return (value - 0.5) * sweepDegrees;
}

void fillDisc(QPainter& painter, QPointF centre, double radius, const QBrush& brush) {
    QPainterPath disc;
    disc.addEllipse(centre, radius, radius);
    painter.fillPath(disc, brush);
}

void fillRounded(QPainter& painter, const QRectF& box, double radius, const QBrush& brush) {
    QPainterPath shape;
    shape.addRoundedRect(box, radius, radius);
    painter.fillPath(shape, brush);
}

void strokeLine(QPainter& painter, QPointF from, QPointF to, const QPen& pen) {
    QPainterPath line(from);
    line.lineTo(to);
    painter.strokePath(line, pen);
}

void strokeArc(QPainter& painter, QPointF centre, double radius, double fromDegrees, double toDegrees,
               const QPen& pen) {
    // Qt counts anticlockwise from three o'clock.
    QPainterPath arc(onCircle(centre, radius, fromDegrees));
    // The path already starts where the arc does, so arcTo adds no connecting line. From -135 to
    // 135 becomes a start of 225 and a sweep of -270, negative for clockwise.
    arc.arcTo(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), 90 - fromDegrees,
              fromDegrees - toDegrees);
    painter.strokePath(arc, pen);
}

void fillSoftDisc(QPainter& painter, QPointF centre, double radius, double blur, const QColor& color) {
    constexpr int stopCount = 8;
    const double reach = radius + blur;
    QRadialGradient falloff(centre, reach);
    for (int stop = 0; stop <= stopCount; ++stop) {
        const double inwards = static_cast<double>(stop) / stopCount;
        const double smoothstep = inwards * inwards * (3 - 2 * inwards);
        // Stops run from the clear outer edge inwards. With radius 10 and blur 2 the colour is
        // full up to 8, half at 10 and gone at 12. The blur must not exceed the radius, or the
        // inner stops would fall below 0, which QGradient rejects.
        falloff.setColorAt(1 - inwards * 2 * blur / reach, faded(color, color.alphaF() * smoothstep));
    }
    fillDisc(painter, centre, reach, falloff);
}

void drawRecess(QPainter& painter, const QRectF& box, double radius) {
    fillRounded(painter, box.translated(0, 0.7), radius, light(0.1));
    fillRounded(painter, box, radius,
                verticalGradient(box.top(), box.bottom(), {{0, palette::groove}, {1, QColor(0x15, 0x16, 0x1a)}}));
}

} // namespace artwork
