#pragma once

#include "quick/shapes/TriangleWriter.h"

#include <optional>

namespace qv::quick {

/// A ring segment, or a pie slice when both inner radii are 0. The radii may change from one end to the other.
struct Arc {
    /// Keeps the vertices within the 16-bit indices of the renderer's batches.
    static constexpr int maxSegments = 8192;

    struct End {
        /// From the positive x axis, clockwise on the screen.
        float angleDegrees = 0;
        float innerRadius = 0;
        float outerRadius = 0;
    };

    float originX = 0;
    float originY = 0;
    End start;
    End end;
    QColor innerColor{0, 0, 0, 0};
    QColor outerColor{0, 0, 0, 0};
    /// Without it there is about one segment for each pixel of the outer edge.
    std::optional<int> segmentCount = std::nullopt;

    /// The number of segments that are drawn, from 0 to `maxSegments`.
    int segments() const;

    /// The room that `assign_arc` needs.
    std::size_t maxVertexCount() const;
};

/// Writes the arc's triangles, with premultiplied colours, from triangle number `index` on, and answers the number
/// after the last. Writes nothing and throws `std::domain_error` for a negative index or invalid radii, or
/// `std::length_error` when the arc does not fit.
int assign_arc(std::span<ColoredVertex> vertices, int index, const Arc& arc);

} // namespace qv::quick
