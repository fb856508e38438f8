#include "fxf/qt/qml/Resources.h"
#include "fxfdelay/qt/Resources.h"

#include <QFile>
#include <QImageReader>
#include <gtest/gtest.h>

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
        EXPECT_EQ(QImageReader(":/MainComponent/img/" + name + ".webp").size(), size);
        EXPECT_EQ(QImageReader(":/MainComponent/img/" + name + "@2x.webp").size(), 2 * size);
    }
}

TEST(EditorResources, TheFontsComeWithTheirLicence) {
    FXF::initCommonResources();
    for (const char* name : {"OpenSans-Regular.ttf", "Roboto-Regular.ttf", "Roboto-Medium.ttf", "Apache-2.0"}) {
        EXPECT_GT(QFile(QString(":/FXFCommon/font/") + name).size(), 10000) << name;
    }
}

} // namespace
} // namespace QV::TEST
