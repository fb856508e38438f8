#include "qt/Multisampling.h"
#include "qt/QuickWindow.h"
#include "support/QmlScene.h"
#include "support/QtOnDisplay.h"
#include "support/QtWarnings.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <gmock/gmock.h>

#include <memory>

namespace QV::TEST {
namespace {

/// Pixels between black and white: an aliased edge has none.
int blendedPixels(const QImage& image) {
    int blended = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int grey = qGray(image.pixel(x, y));
            if (grey > 16 && grey < 240) ++blended;
        }
    }
    return blended;
}

struct Canvas : testing::Test {
    ~Canvas() override { EXPECT_THAT(warnings.take(), testing::IsEmpty()); }

    QtOnDisplay qt;
    QtWarnings warnings;
};

TEST_F(Canvas, SmoothsEdgesWithItsOwnSamplesWhileTheWindowHasNone) {
    // A tilted square whose edges the scene graph leaves jagged unless the pixels are multisampled.
    QQmlEngine engine;
    QQmlComponent square(&engine);
    square.setData("import QtQuick\nRectangle { x: 20; y: 20; width: 40; height: 40; rotation: 30; color: 'white' }",
                   {});

    const int samples = qv::qt::offeredSamples(4);
    ASSERT_GT(samples, 1) << "Mesa offers multisampling";
    for (const int asked : {1, samples}) {
        qv::qt::QuickWindow window;
        window.setColor(Qt::black);
        window.resize(80, 80);
        const std::unique_ptr<QQuickItem> item(qobject_cast<QQuickItem*>(square.create()));
        ASSERT_TRUE(item);
        item->setParentItem(window.canvas());
        window.setCanvasSamples(asked);
        EXPECT_EQ(window.canvasSamples(), asked);

        window.show();
        ASSERT_TRUE(processEventsUntil([&] { return window.isExposed(); }));
        EXPECT_EQ(window.canvas()->size(), QSizeF(80, 80));
        const QImage image = window.grabWindow();
        ASSERT_FALSE(image.isNull());

        // The window's drawable, which some drivers keep with its sample buffers after the window has gone.
        EXPECT_LE(window.format().samples(), 1) << asked;
        EXPECT_EQ(blendedPixels(image) > 0, asked > 1) << asked << " samples: " << blendedPixels(image);
        EXPECT_EQ(qGray(image.pixel(40, 40)), 255) << "the square itself";
    }
}

} // namespace
} // namespace QV::TEST
