/*
 * Loads QML controls into a scene, sends them mouse and wheel events and checks the parameter
 * value, frame or scroll position that results. The constructor registers types and resources
 * before a test calls load. value() and touched() then reach the control through its QML id, so
 * the loaded text has to name it "control" for them.
 */
#include "fxf/qt/qml/Resources.h"
#include "fxfdelay/qt/Resources.h"
#include "quick/Registration.h"
#include "quick/support/QMouseCursorHelper.h"
#include "support/QmlScene.h"
#include "support/QtOnDisplay.h"
#include "support/QtWarnings.h"

#include <QTest>
#include <gmock/gmock.h>

namespace QV::TEST {
namespace {

/// One control at the top left of a window, with its placeholder parameter in the place of a real one.
class Control : public testing::Test {
protected:
    static constexpr QPoint inside{12, 12};

    Control() {
        qv::quick::initAnimatedSpriteResources();
        qv::quick::support::registerSupportTypes();
        qv::quick::support::QMouseCursorHelper::setFreezeEnabled(false);
        FXF::initSharedControlResources();
        FXF::initCommonResources();
        FXFDELAY::initMainComponentResources();
        scene.engine().addImportPath(":/ColorSchemes");
    }
    ~Control() override { EXPECT_THAT(warnings.take(), testing::IsEmpty()); }

    void load(const std::string& items) {
        scene.load("import QtQuick; import ColorSchemes; import 'qrc:/MainComponent'; import 'qrc:/FXFCommon'\n"
                   "Item { width: 300; height: 300\n" +
                   items + "}");
    }
    double number(const std::string& script) { return scene.evaluate(script).toDouble(); }
    double value() { return number("control.param.value"); }
    bool touched() { return scene.evaluate("control.param.touched").toBool(); }

    void press(QPoint at, Qt::KeyboardModifiers keys = {}) {
        QTest::mousePress(&scene.window(), Qt::LeftButton, keys, at);
    }
    void release(QPoint at) { QTest::mouseRelease(&scene.window(), Qt::LeftButton, {}, at); }
    // QTest::mouseMove takes no modifier keys, so the event is built here. The left button is
    // among the held ones, which makes the move part of a drag.
    void moveTo(QPoint to, Qt::KeyboardModifiers keys = {}) {
        QMouseEvent move(QEvent::MouseMove, to, to, to, Qt::NoButton, Qt::LeftButton, keys);
        QCoreApplication::sendEvent(&scene.window(), &move);
    }
    void turnWheel(int angle) {
        QWheelEvent wheel(inside, inside, {}, {0, angle}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&scene.window(), &wheel);
    }

    QtOnDisplay qt;
    QtWarnings warnings;
    QmlScene scene;
};

TEST_F(Control, AKnobFollowsADragWithoutJumpingWhenShiftChangesOrAnEndIsPassed) {
    load("KnobSmallLight { id: control }");
    press(inside);
    EXPECT_TRUE(touched());

    // Without Shift 400 px cover the whole range, so 20 px up give 20 / 400 = 0.05. With Shift the
    // next 20 px, now to the right, add only 0.01 to that.
    moveTo(inside + QPoint(0, -20));
    EXPECT_NEAR(value(), 0.05, 1e-9);
    moveTo(inside + QPoint(20, -20), Qt::ShiftModifier);
    EXPECT_NEAR(value(), 0.06, 1e-9);

    // 880 px further up would come to 0.06 + 2.2, which is held at 1. The excess is forgotten: 4
    // px back already take off 4 / 400.
    moveTo(inside + QPoint(20, -900));
    EXPECT_EQ(value(), 1);
    moveTo(inside + QPoint(20, -896));
    EXPECT_NEAR(value(), 0.99, 1e-9);

    release(inside);
    EXPECT_FALSE(touched());
}

TEST_F(Control, WheelNotchesAddUpWithinOneGesture) {
    load("KnobSmallDark { id: control; param: PlaceholderParameter { value: 0.5 } }");
    turnWheel(120);
    // Both results fit 7.5 steps of 1/200 a notch with halves rounded up: 120 gives 8, and the net
    // turn of 120 - 240 = -120 gives -7.
    EXPECT_NEAR(value(), 0.5 + 8 / 200.0, 1e-9);
    turnWheel(-240);
    EXPECT_NEAR(value(), 0.5 - 7 / 200.0, 1e-9);
    EXPECT_TRUE(touched());
    // A wheel has no release, so the gesture is still open above and ends by itself while events
    // are processed.
    EXPECT_TRUE(processEventsUntil([this] { return !touched(); }));
}

TEST_F(Control, ACancelledPressEndsItsGesture) {
    for (const std::string type : {"KnobSmallDark", "SelectorTimeMode", "SwitchVerticalDrag"}) {
        load(type + " { id: control }");
        press(inside);
        EXPECT_TRUE(touched()) << type;
        // Hiding the control has to end the gesture without a release. The button goes up only
        // after the check, and so is up again for the next control.
        scene.evaluate("control.visible = false");
        EXPECT_FALSE(touched()) << type;
        release(inside);
    }
}

TEST_F(Control, ALeverSnapsToTheNearestPositionAndStaysThere) {
    load("SwitchVerticalDrag { id: control }");
    press(inside);
    moveTo(inside + QPoint(0, 60));
    EXPECT_EQ(value(), 1);
    // The frame follows the hand, to 0.6 * 126 = 75.6, while the value is already 1. After the
    // release the lever settles at 63, half of the travel.
    EXPECT_NEAR(number("control.currentFrame"), 0.6 * 126, 1e-6);

    release(inside);
    EXPECT_TRUE(processEventsUntil([this] { return number("control.currentFrame") == 63; }));
    EXPECT_EQ(value(), 1);
}

TEST_F(Control, TheScrollBarScrollsWithinBoundsAndHidesWhenEverythingFits) {
    load("Flickable { id: list; width: 100; height: 100; contentHeight: 400 } ScrollBar { id: bar; flickable: list }");
    EXPECT_EQ(number("bar.scrollDown(); list.contentY"), 25);
    EXPECT_EQ(number("bar.scrollUp(); bar.scrollUp(); list.contentY"), 0);

    press({91, 50});
    // contentY runs from 0 to 400 - 100 = 300, so a press at half the list's height gives 150. A
    // move far past the end stops at 300.
    EXPECT_EQ(number("list.contentY"), 150);
    moveTo({91, 200});
    EXPECT_EQ(number("list.contentY"), 300);
    release({91, 200});

    EXPECT_FALSE(scene.evaluate("list.contentY = 0; list.contentHeight = 100; bar.visible").toBool());
}

TEST_F(Control, TheColourSchemesImportAsAModule) {
    load("");
    EXPECT_GT(number("ColorSchemes.white.layer1Color.hslLightness"),
              number("ColorSchemes.black.layer1Color.hslLightness"));
}

} // namespace
} // namespace QV::TEST
