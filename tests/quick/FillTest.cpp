/*
 * Renders a box with a flat or gradient fill over a known backdrop and compares the pixels with
 * formulas worked out on the CPU. Several tests change properties of a box that is already on
 * screen and render again, so they cover updates as well as first drawing. Each gradient shape
 * brings its own formula, and the gradient tests run once for each shape. The last two tests need
 * no scene: one compares materials directly, the other counts a property's change signals.
 */
#include "ItemTest.h"

#include "quick/materials/Material.h"
#include "quick/shapes/QQuickRectangleItem.h"

#include <QDir>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qv::quick {
namespace {

constexpr float pi = std::numbers::pi_v<float>;
constexpr Rgb white(1, 1, 1);
// Must match the `#336699` in `loadBox`: 0x33 / 255 = 0.2, and so on.
constexpr Rgb backdrop(0.2f, 0.4f, 0.6f);

/// A 96 by 64 `box` inside a `group`, on a backdrop.
class Fill : public ItemTest {
protected:
    void loadBox(const std::string& properties) {
        load(R"(Rectangle { width: 96; height: 64; color: "#336699"
                    Item { id: group; anchors.fill: parent; Box { id: box; anchors.fill: parent; )" +
             properties + "} } }");
    }
};

// `position` takes u and v from 0 to 1 across the box and gives the place along the gradient
// before clamping and mapping. `name` becomes part of a test name, so it may hold only letters,
// digits and underscores.
struct GradientShape {
    const char* name;
    const char* properties;
    float (*position)(float u, float v);
};

// The linear place is 0.5 at the pivot (0.4, 0.7). The radial one doubles the distance from the
// pivot, so inner radius 0.2 is reached 0.1 away and outer radius 0.9 at 0.45.
const GradientShape gradientShapes[] = {
    {"Linear", "gradient: 'linear'; gradientAngle: 30; gradientScale: 1.5; gradientPoint: Qt.point(0.4, 0.7)",
     [](float u, float v) { return 0.5f + 1.5f * ((u - 0.4f) * std::cos(pi / 6) + (v - 0.7f) * std::sin(pi / 6)); }},
    {"Radial",
     "gradient: 'radial'; gradientInnerRadius: 0.2; gradientOuterRadius: 0.9; gradientPoint: Qt.point(0.4, 0.7)",
     [](float u, float v) { return (2 * std::hypot(u - 0.4f, v - 0.7f) - 0.2f) / 0.7f; }},
    {"Conical", "gradient: 'conical'; gradientAngle: 30; gradientScale: 1.5; gradientCones: 3",
     [](float u, float v) {
         // Each of the three cones spans 120 degrees: at 30 degrees the place is 0, at 60 it is
         // 0.5 ^ 1.5 = 0.35, at 90 it peaks at 1 and at 150 it is 0 again.
         return std::pow(std::abs(std::remainder(3 * (std::atan2(v - 0.5f, u - 0.5f) - pi / 6), 2 * pi)) / pi, 1.5f);
     }},
};

class Gradient : public Fill, public testing::WithParamInterface<GradientShape> {};

TEST_P(Gradient, FollowsEveryMappingWithAndWithoutOpacity) {
    // An unknown name, here `Sine` with a capital, must act as linear without a warning.
    const std::pair<std::string, float (*)(float)> mappings[] = {
        {"linear", [](float t) { return t; }},
        {"cubic", [](float t) { return t < 0.5f ? 4 * t * t * t : 1 - 4 * (1 - t) * (1 - t) * (1 - t); }},
        {"sine", [](float t) { return (1 - std::cos(pi * t)) / 2; }},
        {"smoothstep", [](float t) { return t * t * (3 - 2 * t); }},
        {"Sine", [](float t) { return t; }},
    };
    loadBox(std::string("color: '#ffff0000'; gradientColor: '#cc00ff33'; ") + GetParam().properties);

    for (const auto& mapping : mappings) {
        for (const float opacity : {1.0f, 0.5f}) {
            scene.evaluate("box.gradientMapping = '" + mapping.first +
                           "'; group.opacity = " + (opacity < 1 ? "0.5" : "1"));
            const auto picture = [&](float x, float y) {
                // Colour and alpha are mixed separately and multiplied afterwards. With mix and
                // opacity both 0.5, alpha is 0.5 * 0.9 = 0.45 and red is 0.45 * 0.5 + 0.55 * 0.2 =
                // 0.335.
                const float mix = mapping.second(std::clamp(GetParam().position(x / 96, y / 64), 0.0f, 1.0f));
                const float alpha = opacity * std::lerp(1.0f, 0.8f, mix);
                return alpha * Rgb(1 - mix, mix, 0.2f * mix) + (1 - alpha) * backdrop;
            };
            EXPECT_TRUE(shows(scene.render(), picture)) << mapping.first << " at opacity " << opacity;
        }
    }

    const QImage before = scene.render();
    scene.recreateWindow();
    EXPECT_EQ(scene.render(), before);
}

TEST_P(Gradient, DithersEvenlyWithinTheAmplitude) {
    loadBox(std::string("color: '#808080'; gradientColor: '#808080'; ") + GetParam().properties);
    scene.evaluate("box.gradientDither = 0.1");
    const QImage frame = scene.render();

    double sum = 0;
    double squares = 0;
    const int pixels = frame.width() * frame.height();
    for (int pixel = 0; pixel < pixels; ++pixel) {
        const double noise = frame.pixelColor(pixel % frame.width(), pixel / frame.width()).greenF() - 0.5;
        // The extreme is 0.6 * 1.1 = 0.66, which is 0.16 off; grey 0x80 itself lies 0.002 above
        // one half.
        ASSERT_LT(std::abs(noise), 0.17);
        sum += noise;
        squares += noise * noise;
    }
    EXPECT_NEAR(sum / pixels, 0, 0.01);
    // Uniform noise on the channel, plus half as much again through the alpha that premultiplies it.
    EXPECT_NEAR(std::sqrt(squares / pixels), 0.1 * std::sqrt(1.25 / 3), 0.01);
}

INSTANTIATE_TEST_SUITE_P(Shapes, Gradient, testing::ValuesIn(gradientShapes),
                         [](const auto& test) { return test.param.name; });

TEST_F(Fill, FollowsChangesOfColourOpacityAndKind) {
    constexpr Rgb red(0.6f, 0, 0);
    // The steps build on one another. Twice the distance from the centre is at most 1.41, so radii
    // 2 and 3 clamp the place to 0 everywhere and show `color` alone, while -2 and -1 clamp it to
    // 1 and show `gradientColor`. The anchor has to go before a width can take effect.
    const std::pair<const char*, Rgb> steps[] = {
        {"", {0, 0, 0}},
        {"box.color = '#990000'", red},
        {"box.opacity = 0.5", (red + backdrop) / 2},
        {"box.opacity = 1", red},
        {"box.color = '#80990000'", red + backdrop / 2}, // A flat colour is not premultiplied.
        {"box.gradient = 'radial'; box.gradientInnerRadius = 2; box.gradientOuterRadius = 3", (red + backdrop) / 2},
        {"box.gradientColor = 'white'; box.gradientInnerRadius = -2; box.gradientOuterRadius = -1", white},
        {"box.gradient = 'none'; box.color = '#990000'", red},
        {"box.anchors.fill = undefined; box.width = 0", backdrop},
        {"box.width = 96; box.height = 64", red},
    };
    loadBox("");
    for (const auto& [change, expected] : steps) {
        scene.evaluate(change);
        EXPECT_TRUE(showsOnly(scene.render(), expected)) << change;
    }
}

TEST_F(Fill, WarnsOfAnUnknownGradientAndDrawsTheFlatColour) {
    loadBox("color: 'red'; gradientColor: 'blue'; gradient: 'Radial'");
    EXPECT_TRUE(showsOnly(scene.render(), {1, 0, 0}));
    EXPECT_THAT(warnings.take(), testing::ElementsAre("FlatMesh: unknown gradient: \"Radial\""));
}

TEST_F(Fill, BlendsWithWhatLiesBeneath) {
    constexpr Rgb source(0.6f, 0.4f, 0.2f);
    loadBox("");
    for (const float alpha : {1.0f, 0.6f}) {
        // The flat colour enters unmultiplied. With alpha 0.6, red comes to 0.6 + 0.4 * 0.2 = 0.68
        // for `alpha` and 0.6 * 0.6 + 0.4 * 0.2 = 0.44 for `orderedTransparency`. The unknown
        // `Multiply` falls back to `alpha`.
        const std::pair<std::string, Rgb> modes[] = {
            {"alpha", source + (1 - alpha) * backdrop},
            {"add", source + backdrop},
            {"multiply", source * backdrop},
            {"additive", source + backdrop},
            {"multiplicative", source * backdrop},
            {"screen", source + (white - source) * backdrop},
            {"orderedTransparency", alpha * source + (white - source) * backdrop},
            {"Multiply", source + (1 - alpha) * backdrop},
        };
        scene.evaluate(alpha < 1 ? "box.color = '#99996633'" : "box.color = '#996633'");
        for (const auto& [mode, expected] : modes) {
            scene.evaluate("box.blendMode = '" + mode + "'");
            EXPECT_TRUE(showsOnly(scene.render(), expected)) << mode << " with alpha " << alpha;
        }
    }
}

// The first two cells differ only in the outer radius. With 6 the place is below 0, hence black;
// with 4 it is (2d - 5) / (4 - 5) = 5 - 2d, above 1, hence white. Sharing one cell's parameters
// with the next would break the stripes.
TEST_F(Fill, KeepsNeighboursThatDifferInOneParameterApart) {
    load(R"(Row { width: 64; height: 16
        component Cell: Box { width: 16; height: 16; gradient: "radial"; color: "black"; gradientColor: "white" }
        Cell { gradientInnerRadius: 5; gradientOuterRadius: 6 }
        Cell { gradientInnerRadius: 5; gradientOuterRadius: 4 }
        Cell { gradient: "none"; color: "black" }
        Cell { gradient: "none"; color: "white" }
    })");
    EXPECT_TRUE(shows(scene.render(), [](float x, float) { return static_cast<int>(x) / 16 % 2 ? white : Rgb(); }));

    const QDir packs(":/QV/QuickMaterials/shaders");
    EXPECT_EQ(packs.count(), 52);
    EXPECT_TRUE(packs.exists("ConicalGradient_smoothstep_opacity.frag.qsb"));
}

TEST(Material, IsEqualOnlyWhereABatchMayBeShared) {
    using namespace materials;
    LinearGradientMaterial first({});
    LinearGradientMaterial second({});
    // Qt's renderer may merge items whose materials compare as 0, so a differing parameter, even a
    // NaN, must give another result.
    EXPECT_EQ(first.compare(&second), 0);
    second.setParameters({.colors = {}, .pivot = {0, 0.1f}});
    EXPECT_EQ(first.compare(&second), -1);
    EXPECT_EQ(second.compare(&first), 1);
    second.setParameters({.colors = {}, .scale = NAN, .pivot = {}});
    EXPECT_EQ(second.compare(&first), -1);

    // Equal parameters are not enough here: two conical materials must still compare as different.
    const ConicalGradientMaterial cone({});
    const ConicalGradientMaterial sameCone({});
    EXPECT_NE(cone.compare(&sameCone), 0);
}

TEST(FillProperty, NotifiesOnlyOfRealChanges) {
    QQuickRectangleItem item;
    int notifications = 0;
    QObject::connect(&item, &QQuickRectangleItem::gradientAngleChanged, [&] { ++notifications; });
    // 0 is the initial value, the second 45 repeats the first and NaN is refused, which leaves one
    // change.
    for (const float angle : {0.0f, 45.0f, 45.0f, NAN}) {
        item.setGradientAngle(angle);
    }
    EXPECT_EQ(notifications, 1);
    EXPECT_EQ(item.gradientAngle(), 45);
}

} // namespace
} // namespace qv::quick
