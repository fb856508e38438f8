/*
 * Checks the parser of object files on literal text and the loader on real files in a temporary
 * folder. Parsing is all or nothing: a malformed vertex or face rejects the whole text, while
 * lines of other kinds are skipped.
 */
#include "quick/shapes/Mesh.h"

#include "support/Files.h"

#include <gmock/gmock.h>

#include <future>

namespace qv::quick {
namespace {

using Corner = Mesh::Corner;

const QByteArray vertices = "v -1 -1 0\nv 1 -1 0\nv 0 1 0\n";

TEST(ParseObject, ReadsVerticesAndFacesInAnyOrderAndSkipsTheRest) {
    const auto mesh =
        parseObject("# v 9\r\n\r\no logo\nf 1/2/3 2//4 3\r\n  # f 9\nvn 0 0\n\tv  -1 .5\t2e1 \r\nv 1 0 0\nv 0 1 0");
    ASSERT_TRUE(mesh);
    EXPECT_THAT(mesh->vertices, testing::ElementsAre(QVector3D(-1, 0.5f, 20), QVector3D(1, 0, 0), QVector3D(0, 1, 0)));
    // An index left empty between slashes reads as 0, one that is left out altogether as -1.
    EXPECT_THAT(mesh->faces, testing::ElementsAre(Mesh::Face{Corner{1, 2, 3}, Corner{2, 0, 4}, Corner{3, -1, -1}}));
    EXPECT_TRUE(parseObject(vertices));
}

TEST(ParseObject, RejectsTheFileForOneBadLine) {
    // 4294967297 is 2^32 + 1 and would wrap round to 1 in 32 bits. Index 4 is one past the three
    // vertices.
    for (const char* line :
         {"v 1 2", "v 1 2 3 4", "v 1 2 x", "f 1 2", "f 1 2 3 1", "f 1/2 2 3", "f 1/2/ 2 3", "f 1/1/1/1 2 3",
          "f /1/1 2 3", "f 1.0 2 3", "f 4294967297 2 3", "f 0 2 3", "f 1 -1 3", "f 1 2 4"}) {
        EXPECT_FALSE(parseObject(vertices + line)) << line;
    }
}

TEST(LoadObject, RetriesAFailureAndSharesASuccessBetweenThreads) {
    const QV::TEST::TemporaryFolder folder;
    const auto file = folder / "a mesh.obj";
    const QUrl url = QUrl::fromLocalFile(file.c_str());
    // The face has no vertices to refer to, so the load fails; that failure must not be
    // remembered.
    QV::TEST::writeFile(file, "f 1 2 3\n");
    EXPECT_FALSE(loadObject(url));

    QV::TEST::writeFile(file, vertices.toStdString() + "f 1 2 3\n");
    auto elsewhere =
        std::async(std::launch::async, [url = QUrl::fromLocalFile(file.c_str())] { return loadObject(url); });
    const auto mesh = loadObject(url);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(elsewhere.get(), mesh);
    EXPECT_TRUE(loadObject(QUrl(file.c_str()))) << "a path without a scheme";

    std::filesystem::remove(file);
    // With the file gone, the mesh can only come from memory.
    EXPECT_EQ(loadObject(url), mesh);
}

} // namespace
} // namespace qv::quick
