#pragma once

#include <QColor>
#include <QSGGeometry>
#include <QVector2D>

#include <span>

namespace qv::quick {

using ColoredVertex = QSGGeometry::ColoredPoint2D;

inline constexpr std::size_t verticesPerTriangle = 3;

/// Takes the colour's 8-bit components as they are.
inline ColoredVertex coloredVertex(QVector2D position, const QColor& color) {
    const auto byte = [](int component) { return static_cast<unsigned char>(component); };
    return {position.x(),        position.y(),       byte(color.red()),
            byte(color.green()), byte(color.blue()), byte(color.alpha())};
}

/// Fills an array of vertices from its start. The caller makes sure that there is room.
class TriangleWriter {
public:
    explicit TriangleWriter(std::span<ColoredVertex> vertices) : vertices_(vertices) {}

    void triangle(ColoredVertex a, ColoredVertex b, ColoredVertex c) {
        for (const ColoredVertex& corner : {a, b, c}) {
            vertices_[written_++] = corner;
        }
    }

    void quad(ColoredVertex a, ColoredVertex b, ColoredVertex c, ColoredVertex d) {
        triangle(a, b, c);
        triangle(c, d, a);
    }

    int triangleCount() const { return static_cast<int>(written_ / verticesPerTriangle); }

private:
    std::span<ColoredVertex> vertices_;
    std::size_t written_ = 0;
};

} // namespace qv::quick
