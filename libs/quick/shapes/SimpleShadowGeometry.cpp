#include "quick/shapes/SimpleShadowGeometry.h"

#include "quick/shapes/TriangleWriter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace qv::quick {

namespace {

constexpr int cornerCount = 4;
constexpr int stepsPerCorner = 8;
constexpr int directionCount = cornerCount * stepsPerCorner;

// A step of a corner has a solid triangle and a fading quad, a side has two quads, and the centre is one.
constexpr int triangleCount = directionCount * 3 + cornerCount * 4 + 2;
constexpr std::size_t shadowVertexCount = triangleCount * verticesPerTriangle;

/// Unit vectors that start to the left and turn clockwise on the screen.
const std::array<QVector2D, directionCount> directions = [] {
    std::array<QVector2D, directionCount> table;
    for (int step = 0; step < directionCount; ++step) {
        const float angle = static_cast<float>(step) * 2 * std::numbers::pi_v<float> / directionCount;
        table[step] = QVector2D(-std::cos(angle), -std::sin(angle));
    }
    return table;
}();

/// A line from the centre of a corner outwards: solid as far as `inner`, faded out at `outer`.
struct Ray {
    ColoredVertex centre;
    ColoredVertex inner;
    ColoredVertex outer;
};

class Outline {
public:
    Outline(QVector2D size, float radius, float blurRadius, const QColor& color) : solid_(color), clear_(color) {
        const float shortSide = std::min(size.x(), size.y());
        const float halfFade = std::min(std::max(blurRadius, 0.0f), shortSide) / 2;
        const float inset = std::min(shortSide / 2, std::max(radius, 0.0f));
        const float right = size.x() - inset;
        const float bottom = size.y() - inset;
        centres_ = {{{inset, inset}, {right, inset}, {right, bottom}, {inset, bottom}}};
        innerRadius_ = std::max(inset - halfFade, 0.0f);
        outerRadius_ = inset + halfFade;
        clear_.setAlpha(0);
    }

    /// Corners count clockwise from the top left; `step` runs from 0 to `stepsPerCorner` around one.
    Ray ray(int corner, int step) const {
        const QVector2D centre = centres_[corner % cornerCount];
        const QVector2D direction = directions[(corner * stepsPerCorner + step) % directionCount];
        return {coloredVertex(centre, solid_), coloredVertex(centre + innerRadius_ * direction, solid_),
                coloredVertex(centre + outerRadius_ * direction, clear_)};
    }

private:
    std::array<QVector2D, cornerCount> centres_;
    float innerRadius_;
    float outerRadius_;
    QColor solid_;
    QColor clear_;
};

} // namespace

SimpleShadowGeometry::SimpleShadowGeometry() : QSGGeometry(defaultAttributes_ColoredPoint2D(), shadowVertexCount) {
    setDrawingMode(DrawTriangles);
    std::fill_n(vertexDataAsColoredPoint2D(), shadowVertexCount, ColoredVertex{});
}

void SimpleShadowGeometry::rebuild(QSizeF size, float radius, float blurRadius, const QColor& color) {
    const Outline outline(QVector2D(QPointF(size.width(), size.height())), radius, blurRadius, color);
    TriangleWriter writer({vertexDataAsColoredPoint2D(), shadowVertexCount});

    for (int corner = 0; corner < cornerCount; ++corner) {
        for (int step = 0; step < stepsPerCorner; ++step) {
            const Ray from = outline.ray(corner, step);
            const Ray to = outline.ray(corner, step + 1);
            writer.triangle(from.centre, from.inner, to.inner);
            writer.quad(from.inner, from.outer, to.outer, to.inner);
        }
    }
    for (int side = 0; side < cornerCount; ++side) {
        const Ray from = outline.ray(side, stepsPerCorner);
        const Ray to = outline.ray(side + 1, 0);
        writer.quad(from.centre, from.inner, to.inner, to.centre);
        writer.quad(from.inner, from.outer, to.outer, to.inner);
    }
    const auto centre = [&](int corner) { return outline.ray(corner, 0).centre; };
    writer.quad(centre(0), centre(1), centre(2), centre(3));
}

} // namespace qv::quick
