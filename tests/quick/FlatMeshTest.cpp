/*
 * Renders meshes from object files in a temporary folder and compares the frames with the outline
 * of a known triangle. The fixture creates the item first, and `renderFile` then points its
 * `source` at a file. Expected warnings must be taken within the test, or the fixture's destructor
 * fails it.
 */
#include "ItemTest.h"

namespace qv::quick {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

// The z of 5 must not show in the flat picture.
constexpr auto triangle = "v -1 -1 0\nv 1 -1 5\nv 0 1 0\nf 1 2 3\n";

/// The base lies along the top: y is not flipped.
std::optional<Rgb> orangeTriangle(float x, float y) {
    // The half-width shrinks from 32 at y = 0 to 0 at y = 64. At (10, 32) this gives 16 - 22 = -6,
    // which is outside.
    const float inside = (64 - y) / 2 - std::abs(x - 32);
    if (std::abs(inside) < 1) return std::nullopt;
    return inside > 0 ? Rgb(1, 0.5f, 0) : Rgb();
}

class FlatMesh : public ItemTest {
protected:
    FlatMesh() { load("FlatMesh { width: 64; height: 64; color: '#ff8000' }"); }

    QImage renderFile(const std::string& name) {
        scene.evaluate("source = 'file://" + (folder / name).string() + "'");
        return scene.render();
    }

    QV::TEST::TemporaryFolder folder;
};

TEST_F(FlatMesh, FillsItsTrianglesAlsoInANewWindow) {
    QV::TEST::writeFile(folder / "triangle.obj", triangle);
    EXPECT_TRUE(shows(renderFile("triangle.obj"), orangeTriangle));
    scene.recreateWindow();
    EXPECT_TRUE(shows(scene.render(), orangeTriangle));

    scene.evaluate("source = ''");
    EXPECT_TRUE(showsOnly(scene.render(), {}));
}

TEST_F(FlatMesh, DrawsMoreVerticesThanSixteenBitsCanNumber) {
    std::string text;
    // 22000 faces make 66000 corners, more than 65536. The visible triangle comes last, where a
    // wrapped index would lose it.
    for (int face = 0; face < 22000; ++face) {
        text += "f 1 1 1\n";
    }
    QV::TEST::writeFile(folder / "large.obj", text + triangle);
    EXPECT_TRUE(shows(renderFile("large.obj"), orangeTriangle));
}

TEST_F(FlatMesh, WarnsAndDrawsNothingWhenTheFileIsMissingOrBroken) {
    QV::TEST::writeFile(folder / "triangle.obj", triangle);
    QV::TEST::writeFile(folder / "broken.obj", triangle + std::string("f 1 2 4\n"));
    const auto loadFailed = StartsWith("QQuickFlatMeshItem loadObject failed for url:");

    // A good mesh is shown first, so that a stale one left on screen would be noticed.
    renderFile("triangle.obj");
    EXPECT_TRUE(showsOnly(renderFile("broken.obj"), {}));
    EXPECT_THAT(warnings.take(), ElementsAre(loadFailed));

    EXPECT_TRUE(showsOnly(renderFile("missing.obj"), {}));
    EXPECT_THAT(warnings.take(),
                ElementsAre(AllOf(StartsWith("opening failed:"), HasSubstr("missing.obj")), loadFailed));
}

} // namespace
} // namespace qv::quick
