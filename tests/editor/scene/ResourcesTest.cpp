/*
 * Checks the pictures, fonts, QML and meshes that are compiled into the editor's Qt resources,
 * reading them back through ":/" paths. Each test first calls the init functions of the resources
 * it reads, so none relies on another having run. One test also renders a picture and compares the
 * pixels, using the two helpers below.
 */
#include "fxf/qt/qml/Resources.h"
#include "fxfdelay/qt/Resources.h"
#include "support/QmlScene.h"
#include "support/QtOnDisplay.h"

#include <QDirIterator>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QResource>
#include <gtest/gtest.h>

#include <cstdlib>

namespace QV::TEST {
namespace {

TEST(EditorResources, EveryBitmapHasTheSizeThatItsControlCutsFramesFrom) {
    FXFDELAY::initMainComponentResources();
    const std::pair<QString, QSize> bitmaps[] = {
        {"background", {1424, 500}},
        {"shadow_layer", {1424, 500}},
        {"poti_main_384", {5184, 3456}},
        {"poti_light_127", {192, 6144}},
        {"poti_dark_127", {192, 6144}},
        {"poti_dark_6", {106, 576}},
        {"poti_dark_4", {96, 384}},
        {"volume_handle_111", {148, 6882}},
        {"switch_transp_127", {240, 5120}},
        {"poti_disabled", {96, 96}},
        {"led_off", {52, 52}},
        {"led_on", {52, 52}},
        {"volume_fader_full", {108, 8}},
    };
    for (const auto& [name, size] : bitmaps) {
        SCOPED_TRACE(name.toStdString());
        // A picture that is missing or cannot be read has an invalid size, so it fails here too.
        EXPECT_EQ(QImageReader(":/MainComponent/img/" + name + ".webp").size(), size);
        EXPECT_EQ(QImageReader(":/MainComponent/img/" + name + "@2x.webp").size(), 2 * size);
    }
}

/// The picture as a black window shows it, at this size.
QImage onBlack(const QImage& picture, QSize size) {
    // A new QImage is uninitialised and this format has no alpha, so the black has to be there
    // before the picture is blended onto it.
    QImage shown(size, QImage::Format_RGB32);
    shown.fill(Qt::black);
    QPainter painter(&shown);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect({0, 0}, size), picture);
    return shown;
}

// The sum of the differences in red, green and blue over all pixels, 0 for equal pictures. Both
// must be of the same size, as the loops take their bounds from the left one. At up to 765 a
// pixel, about 2.8 million pixels could overflow a 32-bit sum.
std::int64_t distance(const QImage& left, const QImage& right) {
    std::int64_t sum = 0;
    for (int y = 0; y < left.height(); ++y)
        for (int x = 0; x < left.width(); ++x) {
            const QRgb a = left.pixel(x, y);
            const QRgb b = right.pixel(x, y);
            sum += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
        }
    return sum;
}

// The double-sized pictures lie beside the others under the same names with "@2x", which is where Qt looks.
TEST(EditorResources, AScreenOfTwiceTheDensityShowsTheDoubleSizedPictures) {
    // Qt reads this variable when the application object is created, so it is set before anything
    // of Qt starts.
    qputenv("QT_SCALE_FACTOR", "2");
    const QtOnDisplay qt;
    FXFDELAY::initMainComponentResources();
    QmlScene scene;
    scene.load("import QtQuick; Image { source: 'qrc:/MainComponent/img/poti_disabled.webp' }");
    const QImage frame = scene.render();
    ASSERT_EQ(frame.size(), QSize(192, 192));

    const QImage dense = onBlack(QImage(":/MainComponent/img/poti_disabled@2x.webp"), frame.size());
    const QImage enlarged = onBlack(QImage(":/MainComponent/img/poti_disabled.webp"), frame.size());
    // If the two references were alike, the comparison below could not tell which picture was
    // shown. The frame must then be over four times nearer to the dense one: at a distance of 4000
    // from the enlarged one, at most 999 from the dense.
    ASSERT_GT(distance(dense, enlarged), 0);
    EXPECT_LT(distance(frame, dense), distance(frame, enlarged) / 4)
        << distance(frame, dense) << " against " << distance(frame, enlarged);
}

TEST(EditorResources, TheFontsComeWithTheirLicence) {
    FXF::initCommonResources();
    for (const char* name : {"OpenSans-Regular.ttf", "Roboto-Regular.ttf", "Roboto-Medium.ttf", "Apache-2.0"}) {
        // QFile gives a missing file the size 0, so this lower bound covers absence as well as a
        // mere stub.
        EXPECT_GT(QFile(QString(":/FXFCommon/font/") + name).size(), 10000) << name;
    }
}

// rcc may pack any file; a host's Qt need not know zstd, and what it unpacks must be the very text we wrote.
TEST(EditorResources, QmlAndMeshesReadBackAsTheirSourcesAndArePackedOnlyWithZlib) {
    FXF::initSharedControlResources();
    FXF::initCommonResources();
    FXFDELAY::initMainComponentResources();
    // Each resource tree with the folder of its sources. What follows the tree's name in a path is
    // appended to the folder, so ":/FXFCommon/A.qml" is compared with "/A.qml" under the first
    // one.
    const std::pair<QString, QString> trees[] = {
        {":/FXFCommon", VANTREL_COMMON_QML},
        {":/AudioComponentsCommon", VANTREL_COMMON_QML "/AudioComponentsCommon"},
        {":/ColorSchemes", VANTREL_COMMON_QML},
        {":/MainComponent", VANTREL_PANEL_QML},
    };
    int packed = 0;
    int compared = 0;
    for (const auto& [tree, sourceFolder] : trees) {
        QDirIterator files(tree, {"*.qml", "*.obj", "qmldir"}, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            SCOPED_TRACE(path.toStdString());
            const QResource resource(path);
            ASSERT_NE(resource.compressionAlgorithm(), QResource::ZstdCompression);
            // Counts 1 for a file packed with zlib and 0 for one stored as it is, which is allowed
            // too.
            packed += resource.compressionAlgorithm() == QResource::ZlibCompression;

            QFile stored(path);
            QFile source(sourceFolder + path.mid(tree.size()));
            // Opened without the Text flag, so line endings count in the comparison as well.
            ASSERT_TRUE(stored.open(QIODevice::ReadOnly) && source.open(QIODevice::ReadOnly));
            EXPECT_EQ(stored.readAll(), source.readAll());
            ++compared;
        }
    }
    // A tree that is missing or empty yields no files and would pass the loop unnoticed; this
    // total guards against that.
    EXPECT_GT(compared, 40);
    EXPECT_GT(packed, 0);
}

} // namespace
} // namespace QV::TEST
