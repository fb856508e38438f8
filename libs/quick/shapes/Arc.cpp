/*
 * Turns an arc into coloured triangles in a vertex array that the caller owns. `assign_arc` checks
 * the values and the room before it writes, then walks from spoke to spoke and fills the gap
 * between two neighbours with a quad, or with one triangle where both inner ends lie on the
 * origin. `segments` drives both this walk and `maxVertexCount`, so an array sized with the latter
 * has enough room.
 */
#include "quick/shapes/Arc.h"

#include <QtMath>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace qv::quick {

namespace {

// Signed: an end angle below the start angle sweeps the other way, and 720 degrees go round twice.
float sweepRadians(const Arc& arc) {
    return qDegreesToRadians(arc.end.angleDegrees) - qDegreesToRadians(arc.start.angleDegrees);
}

// Interpolating premultiplied colours keeps the hue of a transparent end out of the gradient. Red
// at alpha 0.5 becomes (0.5, 0, 0, 0.5).
QColor premultiplied(const QColor& color) {
    const float alpha = color.alphaF();
    return QColor::fromRgbF(color.redF() * alpha, color.greenF() * alpha, color.blueF() * alpha, alpha);
}

void rejectIf(bool invalid, const std::string& complaint) {
    if (invalid) throw std::domain_error("qv::quick::assign_arc: Provided " + complaint);
}

void validate(int index, const Arc& arc) {
    const std::string negative = " value is invalid, must be greater than or equal to 0";
    rejectIf(index < 0, "'index'" + negative);
    // The negated comparison also rejects NaN, which `< 0` would let through.
    rejectIf(!(arc.start.innerRadius >= 0), "'startInnerRadius'" + negative);
    rejectIf(!(arc.end.innerRadius >= 0), "'endInnerRadius'" + negative);
    // With the inner radius known to be at least 0, this rules out a negative outer radius as
    // well.
    rejectIf(arc.start.innerRadius > arc.start.outerRadius,
             "'startInnerRadius' and 'startOuterRadius' values are invalid, "
             "'startInnerRadius' must be less than or equal to 'startOuterRadius'");
    rejectIf(arc.end.innerRadius > arc.end.outerRadius,
             "'endInnerRadius' and 'endOuterRadius' values are invalid, "
             "'endInnerRadius' must be less than or equal to 'endOuterRadius'");
}

/// The border between two segments.
struct Spoke {
    ColoredVertex inner;
    ColoredVertex outer;
    bool touchesOrigin;
};

/// `position` runs from 0 at the start of the arc to 1 at its end.
Spoke spokeAt(const Arc& arc, float position) {
    const float angle = qDegreesToRadians(arc.start.angleDegrees) + position * sweepRadians(arc);
    const float innerRadius = std::lerp(arc.start.innerRadius, arc.end.innerRadius, position);
    const float outerRadius = std::lerp(arc.start.outerRadius, arc.end.outerRadius, position);
    const QVector2D origin(arc.originX, arc.originY);
    const QVector2D direction(std::cos(angle), std::sin(angle));
    return {coloredVertex(origin + innerRadius * direction, premultiplied(arc.innerColor)),
            coloredVertex(origin + outerRadius * direction, premultiplied(arc.outerColor)), innerRadius <= 0};
}

} // namespace

int Arc::segments() const {
    // A requested count is clamped, not refused: -5 gives 0 segments and thus no triangles.
    if (segmentCount) return std::clamp(*segmentCount, 0, maxSegments);
    const float radius = std::max(std::abs(start.outerRadius), std::abs(end.outerRadius));
    // A radius of 100 over 90 degrees is 157.08 long, which makes 158 segments.
    const float length = std::ceil(std::abs(sweepRadians(*this) * radius));
    // The check comes before the cast because converting NaN to an integer is undefined.
    return std::isfinite(length) ? static_cast<int>(std::min<float>(length, maxSegments)) : 0;
}

std::size_t Arc::maxVertexCount() const {
    const std::size_t trianglesPerSegment = start.innerRadius <= 0 && end.innerRadius <= 0 ? 1 : 2;
    return segments() * trianglesPerSegment * verticesPerTriangle;
}

int assign_arc(std::span<ColoredVertex> vertices, int index, const Arc& arc) {
    validate(index, arc);
    const std::size_t firstVertex = index * verticesPerTriangle;
    if (firstVertex + arc.maxVertexCount() > vertices.size()) {
        throw std::length_error("qv::quick::assign_arc: The vertex array is too small for the arc");
    }

    TriangleWriter writer(vertices.subspan(firstVertex));
    const int segments = arc.segments();
    Spoke from = spokeAt(arc, 0);
    for (int segment = 1; segment <= segments; ++segment) {
        // Computed afresh from the counter, so rounding does not add up and the last position is
        // exactly 1.
        const Spoke to = spokeAt(arc, static_cast<float>(segment) / static_cast<float>(segments));
        if (from.touchesOrigin && to.touchesOrigin) {
            writer.triangle(from.inner, from.outer, to.outer);
        } else {
            writer.quad(from.inner, from.outer, to.outer, to.inner);
        }
        // Neighbouring segments share the very same spoke, which leaves no cracks between them.
        from = to;
    }
    return index + writer.triangleCount();
}

} // namespace qv::quick
