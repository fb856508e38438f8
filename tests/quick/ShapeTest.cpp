/*
 * Checks circles, arcs and shadows in two ways: rendered frames against distance formulas, and the
 * geometry code's vertices or exceptions directly. Rendered shapes are mostly drawn a second time
 * in a recreated window, where they must look the same. The formulas give no colour close to a
 * hard edge, so those pixels are not compared. The direct tests need no window.
 */
#include "ItemTest.h"

#include "quick/shapes/Arc.h"
#include "quick/shapes/QQuickCircleItem.h"
#include "quick/shapes/SimpleShadowGeometry.h"

#include <QSGGeometryNode>
#include <QtMath>

#include <algorithm>
#include <climits>
#include <cmath>

namespace qv::quick {
namespace {

class Shape : public ItemTest {
protected:
    void expectInThisAndANewWindow(const Picture& picture, int toleranceLevels = 2) {
        EXPECT_TRUE(shows(scene.render(), picture, toleranceLevels));
        scene.recreateWindow();
        EXPECT_TRUE(shows(scene.render(), picture, toleranceLevels)) << "in the new window";
    }
};

TEST_F(Shape, CircleFillsTheInscribedEllipse) {
    load("Item { width: 120; height: 80; Circle { id: circle; color: 'yellow' } }");
    scene.evaluate("circle.width = 120; circle.height = 80");
    expectInThisAndANewWindow([](float x, float y) -> std::optional<Rgb> {
        const float radius = std::hypot(x / 60 - 1, y / 40 - 1);
        if (std::abs(radius - 1) < 0.01f) return std::nullopt;
        return radius < 1 ? Rgb(1, 1, 0) : Rgb();
    });

    scene.evaluate("circle.oversamplingFactor = 0");
    EXPECT_TRUE(showsOnly(scene.render(), {}));
}

TEST(Circle, GrowsItsVerticesInPowersOfTwoUpToALimit) {
    struct Probe : QQuickCircleItem {
        using QQuickCircleItem::updatePaintNode;
    } circle;
    const std::unique_ptr<QSGNode> root(circle.updatePaintNode(nullptr, nullptr));

    // The cases fit one rule: the longer side in whole units, times the factor, is rounded up to a
    // power of two and taken four times. So 130 gives 256 * 4 = 1024 and 64.9 gives 64 * 4 = 256.
    // Two negatives do not make a valid size, and huge input stops at 32768 instead of
    // overflowing.
    const struct {
        QSizeF size;
        int factor;
        int vertices;
    } cases[] = {
        {{100, 60}, 1, 512}, {{60, 130}, 1, 1024}, {{64.9, 64}, 1, 256}, {{100, 100}, 2, 1024},       {{1, 1}, 1, 4},
        {{0.9, 0.9}, 1, 0},  {{100, 100}, -1, 0},  {{-50, -50}, -1, 0},  {{1e12, 1}, INT_MAX, 32768},
    };
    for (const auto& [size, factor, vertices] : cases) {
        circle.setSize(size);
        circle.setOversamplingFactor(factor);
        // The old node must be reused, since `root` goes on owning it.
        ASSERT_EQ(circle.updatePaintNode(root.get(), nullptr), root.get());
        EXPECT_EQ(static_cast<QSGGeometryNode*>(root->firstChild())->geometry()->vertexCount(), vertices)
            << size.width() << " with factor " << factor;
    }
}

constexpr auto taperedRing = R"(Arc { width: 128; height: 128; originX: 60; originY: 66; startAngle: -90; endAngle: 150
    startInnerRadius: 40; startOuterRadius: 60; endInnerRadius: 20; endOuterRadius: 55
    innerColor: "#80ff0000"; outerColor: "blue" })";

std::optional<Rgb> taperedRingPicture(float x, float y) {
    // 0 at the start angle of -90 and 1 at the end angle of 150. Straight to the right of the
    // centre it is 90 / 240 = 0.375, where the ring reaches from 32.5 to 58.125.
    const float along = (qRadiansToDegrees(std::atan2(y - 66, x - 60)) + 90) / 240;
    const float inner = std::lerp(40.0f, 20.0f, along);
    const float across = (std::hypot(x - 60, y - 66) - inner) / (std::lerp(60.0f, 55.0f, along) - inner);
    const float inside = std::min({along, 1 - along, across, 1 - across});
    if (std::abs(inside) < 0.01f) return std::nullopt;
    // Red is already multiplied by its alpha of about 0.5, so halfway across the colour is (0.25,
    // 0, 0.5).
    return inside > 0 ? Rgb(0.5f * (1 - across), 0, across) : Rgb();
}

TEST_F(Shape, ArcTapersAndShadesFromItsInnerToItsOuterEdge) {
    load(taperedRing);
    expectInThisAndANewWindow(taperedRingPicture);
}

TEST_F(Shape, ArcDrawsNothingWhileItIsInvalid) {
    // An unset count, one of 2000000000 and the text `many`, still in place when the angle is
    // repaired, all have to draw the full ring.
    const std::pair<const char*, const char*> damageAndRepair[] = {
        {"startInnerRadius = 70", "startInnerRadius = 40"},
        {"segmentCount = -3", "segmentCount = undefined"},
        {"segmentCount = 0", "segmentCount = 2000000000"},
        {"segmentCount = 'many'; endAngle = Infinity", "endAngle = 150"},
    };
    load(taperedRing);
    for (const auto& [damage, repair] : damageAndRepair) {
        scene.evaluate(damage);
        EXPECT_TRUE(showsOnly(scene.render(), {})) << damage;
        scene.evaluate(repair);
        EXPECT_TRUE(shows(scene.render(), taperedRingPicture)) << repair;
    }
}

TEST(AssignArc, WritesOneTriangleForEachSegmentOfAPieAndTwoForARing) {
    // `start` and `end` list angle, inner radius and outer radius. Without a count, 90 degrees at
    // radius 100 are 157.08 units long and get 158 segments. A hole at just one end already takes
    // two triangles per segment.
    const std::pair<Arc, int> cases[] = {
        {{.start = {0, 0, 100}, .end = {90, 0, 100}}, 158},
        {{.start = {0, 80, 100}, .end = {90, 80, 100}}, 316},
        {{.start = {90, 0, 50}, .end = {0, 20, 100}}, 316},
        {{.start = {0, 0, 100}, .end = {90, 0, 100}, .segmentCount = 4}, 4},
        {{.start = {30, 0, 100}, .end = {30, 0, 100}}, 0},
    };
    for (const auto& [arc, triangles] : cases) {
        // There is room for exactly two skipped triangles and the new ones, so starting one later
        // must throw, even for an empty arc.
        std::vector<ColoredVertex> vertices(3 * (2 + triangles));
        EXPECT_EQ(assign_arc(vertices, 2, arc), 2 + triangles);
        EXPECT_THROW(assign_arc(vertices, 3, arc), std::length_error);
    }

    std::vector<ColoredVertex> vertices(6);
    // Triangle 0 stays untouched. Triangle 1 joins the centre (5, 7), the point 10 to its right
    // and the point 20 further along y.
    assign_arc(vertices, 1, {.originX = 5, .originY = 7, .start = {0, 0, 10}, .end = {90, 0, 20}, .segmentCount = 1});
    std::vector<float> coordinates;
    for (const ColoredVertex& vertex : vertices) {
        coordinates.insert(coordinates.end(), {vertex.x, vertex.y});
    }
    EXPECT_THAT(coordinates, testing::Pointwise(testing::FloatNear(1e-4f), {0, 0, 0, 0, 0, 0, 5, 7, 15, 7, 5, 27}));
}

TEST(AssignArc, NamesTheFirstInvalidArgument) {
    // The first four cases hold a second bad argument, which pins the order of the checks: index,
    // each inner radius, then the pairs. The buffer is empty as well, so arguments are checked
    // before room.
    const std::tuple<int, Arc, std::string> cases[] = {
        {-1, {.start = {0, 10, 5}, .end = {}}, "'index' value is invalid, must be greater than or equal to 0"},
        {0, {.start = {0, NAN, 5}, .end = {0, -1, 5}}, "'startInnerRadius' value"},
        {0, {.start = {0, 10, 5}, .end = {0, -1, 5}}, "'endInnerRadius' value"},
        {0, {.start = {0, 10, 5}, .end = {0, 10, 5}}, "'startInnerRadius' and 'startOuterRadius' values"},
        {0, {.start = {}, .end = {0, 10, 5}}, "'endInnerRadius' and 'endOuterRadius' values"},
    };
    for (const auto& test : cases) {
        EXPECT_THAT([&] { assign_arc({}, std::get<int>(test), std::get<Arc>(test)); },
                    testing::ThrowsMessage<std::domain_error>(
                        testing::StartsWith("qv::quick::assign_arc: Provided " + std::get<std::string>(test))));
    }
}

/// A black 100 by 60 shadow at (20, 20) on white, by the distance from the rectangle between the corners' centres.
Picture shadowPicture(float radius, float solidRadius, float clearRadius) {
    return [=](float x, float y) -> std::optional<Rgb> {
        // Measured from the rectangle shrunk by `radius`. With radius 10, the point (120, 50) on
        // the outline gives 10, which is mid-grey in a fade from 0 to 20.
        const float distance =
            std::hypot(std::max(std::abs(x - 70) - 50 + radius, 0.0f), std::max(std::abs(y - 50) - 30 + radius, 0.0f));
        // Equal radii divide by zero, and the infinity clamps to 0 or 1; skipping the edge also
        // avoids 0 / 0.
        if (solidRadius == clearRadius && std::abs(distance - radius) < 0.5f) return std::nullopt;
        return Rgb(1, 1, 1) * std::clamp((distance - solidRadius) / (clearRadius - solidRadius), 0.0f, 1.0f);
    };
}

TEST_F(Shape, ShadowFadesAcrossItsOutline) {
    constexpr int facetTolerance = 4;
    // The steps build on one another. The blur reaches half its width to each side of the radius.
    // A negative radius counts as 0, 99 is cut to 30, half the shorter side, and a blur of 999 to
    // 60.
    const std::pair<const char*, Picture> steps[] = {
        {"shadow.radius = 20", shadowPicture(20, 20, 20)},
        {"shadow.radius = 10; shadow.blurRadius = 20", shadowPicture(10, 0, 20)},
        {"shadow.radius = -5", shadowPicture(0, 0, 10)},
        {"shadow.radius = 99", shadowPicture(30, 20, 40)},
        {"shadow.blurRadius = 999", shadowPicture(30, 0, 60)},
    };
    load("Rectangle { width: 140; height: 100; Shadow { id: shadow; x: 20; y: 20; width: 100; height: 60 } }");
    for (const auto& [change, picture] : steps) {
        SCOPED_TRACE(change);
        scene.evaluate(change);
        expectInThisAndANewWindow(picture, facetTolerance);
    }
}

TEST(ShadowGeometry, FadesOnlyTheAlphaOfItsColour) {
    SimpleShadowGeometry geometry;
    geometry.rebuild({100, 50}, 10, 20, QColor(200, 100, 50, 128));
    ASSERT_EQ(geometry.vertexCount(), 342);
    for (const ColoredVertex& vertex : std::span(geometry.vertexDataAsColoredPoint2D(), 342)) {
        // The solid part spans the corners' centres, (10, 10) to (90, 40), with a margin of 1.
        // Vertices beyond it get alpha 0 but keep their red, green and blue.
        const bool solid = QRectF(9, 9, 82, 32).contains(vertex.x, vertex.y);
        ASSERT_EQ(qRgba(vertex.r, vertex.g, vertex.b, vertex.a), qRgba(200, 100, 50, solid ? 128 : 0));
    }
}

} // namespace
} // namespace qv::quick
