/*
 * Compares rendered frames with formulas and sets up the fixture that the item tests derive from.
 * The constructor registers the QML types, which must happen before `load` puts the imports in
 * front of a test's QML. `shows` asks the formula for the colour at each pixel's centre and
 * reports the first channel that is off.
 */
#include "ItemTest.h"

#include "quick/Registration.h"
#include "quick/shapes/QArc.h"
#include "quick/shapes/QQuickCircleItem.h"
#include "quick/shapes/QQuickRectangleItem.h"
#include "quick/shapes/QSimpleShadow.h"

#include <algorithm>

namespace qv::quick {

testing::AssertionResult shows(const QImage& frame, const Picture& expected, int toleranceLevels) {
    int compared = 0;
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            const std::optional<Rgb> wanted = expected(x + 0.5f, y + 0.5f);
            if (!wanted) continue;
            ++compared;
            const QRgb pixel = frame.pixel(x, y);
            const int levels[] = {qRed(pixel), qGreen(pixel), qBlue(pixel)};
            for (int channel = 0; channel < 3; ++channel) {
                // A formula may leave the range, as added colours can: 1.2 counts as 255.
                const float level = 255 * std::clamp((*wanted)[channel], 0.0f, 1.0f);
                if (std::abs(levels[channel] - level) <= toleranceLevels) continue;
                return testing::AssertionFailure() << "channel " << channel << " of pixel " << x << ", " << y << " is "
                                                   << levels[channel] << ", not " << level;
            }
        }
    }
    // Keeps a formula that skips half the pixels or more from passing. An empty frame fails here
    // too, since 0 <= 0.
    if (2 * compared <= frame.width() * frame.height()) return testing::AssertionFailure() << "too little was compared";
    return testing::AssertionSuccess();
}

testing::AssertionResult showsOnly(const QImage& frame, Rgb expected) {
    return shows(frame, [=](float, float) { return expected; });
}

ItemTest::ItemTest() {
    initAnimatedSpriteResources();
    registerShapesTypes();
    support::registerSupportTypes();
    qmlRegisterType<QQuickCircleItem>("Unregistered", 1, 0, "Circle");
    qmlRegisterType<QQuickRectangleItem>("Unregistered", 1, 0, "Box");
    qmlRegisterType<QArc>("Unregistered", 1, 0, "Arc");
    qmlRegisterType<QSimpleShadow>("Unregistered", 1, 0, "Shadow");
}

ItemTest::~ItemTest() {
    // `take` empties the list, so this sees only the warnings that the test left behind.
    EXPECT_THAT(warnings.take(), testing::IsEmpty());
}

void ItemTest::load(const std::string& qml) {
    scene.load(R"(
        import QtQuick
        import QVQuick.Shapes 0.1
        import QVQuick.Support 0.1
        import "qrc:/QVQuick/AnimatedSprite"
        import Unregistered
    )" + qml);
}

} // namespace qv::quick
