/*
 * Drives a real pointer through xdotool and checks that a drag hides it, pins it where the press
 * happened and reports how far it tried to move. The QML freezes the pointer on press and, on each
 * move, warps it back and adds the returned offset to `dragged`. That offset leads from the
 * pointer back to the frozen position, so its sign is opposite to the movement. Input arrives
 * asynchronously, so the fixture's helpers poll until the scene shows the effect.
 */
#include "ItemTest.h"

#include "quick/support/QMouseCursorHelper.h"

#include <QCursor>

namespace qv::quick::support {
namespace {

using QV::TEST::processEventsUntil;

/// Drags as the editor's knobs do.
constexpr auto knob = R"(Item {
    property bool frozen
    property point dragged
    property point lastEvent
    width: 400; height: 400
    MouseArea {
        id: area
        anchors.fill: parent
        onPressed: frozen = MouseCursorHelper.freezeAndHideMousePointerWhilePressed(area)
        onPositionChanged: mouse => {
            const offset = MouseCursorHelper.returnMousePointerToFrozenPosition(area)
            dragged = Qt.point(dragged.x + offset.x, dragged.y + offset.y)
            lastEvent = Qt.point(mouse.x, mouse.y)
        }
    }
})";

bool pointerIsHidden() {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::BlankCursor;
}

class MouseCursorHelper : public ItemTest {
protected:
    MouseCursorHelper() { load(knob); }
    // The setting is static and would otherwise carry over into the next test.
    ~MouseCursorHelper() override { QMouseCursorHelper::setFreezeEnabled(true); }

    void press() {
        // These are display coordinates, while `drag` expects the same 151 within the window, so
        // the window must sit at the display's origin.
        qt.display().xdotool({"mousemove", "151", "151", "mousedown", "1"});
        ASSERT_TRUE(becomes("area.pressed"));
    }

    void release() {
        qt.display().xdotool({"mouseup", "1"});
        ASSERT_TRUE(becomes("!area.pressed"));
    }

    /// Moves by device pixels and waits for the move event of the warp back to where `press` pressed.
    void drag(int x, int y) {
        // Clears the position left by the previous drag, which would end the wait before the new
        // warp has arrived.
        scene.evaluate("lastEvent = Qt.point(0, 0)");
        qt.display().xdotool({"mousemove_relative", "--", std::to_string(x), std::to_string(y)});
        ASSERT_TRUE(processEventsUntil([&] {
            // Events carry scaled units: at a ratio of 1.5, device pixel 151 arrives as 100.67 and
            // has to be scaled back and rounded.
            const QPointF position = scene.evaluate("lastEvent").toPointF() * scene.window().devicePixelRatio();
            return position.toPoint() == QPoint(151, 151);
        }));
    }

    bool becomes(const std::string& condition) {
        return processEventsUntil([&] { return scene.evaluate(condition).toBool(); });
    }

    QPointF dragged() const { return scene.evaluate("dragged").toPointF(); }
};

TEST_F(MouseCursorHelper, PinsAndHidesThePointerForTheLengthOfADrag) {
    press();
    EXPECT_TRUE(pointerIsHidden());
    drag(30, -15);
    EXPECT_EQ(dragged(), QPointF(-30, 15));
    // Reaches far past the 400-wide item. The pointer starts from 151 again, so only the new 600
    // is added.
    drag(600, 0);
    EXPECT_EQ(dragged(), QPointF(-630, 15));
    release();
    EXPECT_FALSE(pointerIsHidden());
    EXPECT_THAT(qt.display().xdotool({"getmouselocation"}), testing::StartsWith("x:151 y:151 "));
}

TEST_F(MouseCursorHelper, LeavesThePointerAloneWhileFreezingIsOff) {
    QMouseCursorHelper::setFreezeEnabled(false);
    press();
    EXPECT_FALSE(scene.evaluate("frozen").toBool());
    EXPECT_FALSE(pointerIsHidden());
    qt.display().xdotool({"mousemove", "200", "100"});
    ASSERT_TRUE(becomes("lastEvent.x == 200"));
    // The move handler still asks for an offset; without a freeze it has to be zero.
    EXPECT_EQ(dragged(), QPointF());
    EXPECT_EQ(scene.evaluate("MouseCursorHelper.getMouseCursorPosition()"), QPointF(200, 100));
}

TEST_F(MouseCursorHelper, ShowsThePointerAgainHoweverThePressEnds) {
    press();
    // The one release that follows has to undo both freezes.
    scene.evaluate("MouseCursorHelper.freezeAndHideMousePointerWhilePressed(area)");
    release();
    EXPECT_FALSE(pointerIsHidden()) << "after a second freeze";

    press();
    QMouseCursorHelper::setFreezeEnabled(false);
    release();
    EXPECT_FALSE(pointerIsHidden()) << "after freezing was switched off";
    QMouseCursorHelper::setFreezeEnabled(true);

    // This `area` and `helper` are separate objects that can be destroyed at will; the string
    // "area" below still means the one in the scene.
    auto area = std::unique_ptr<QObject>(
        scene.evaluate("Qt.createQmlObject('import QtQuick; MouseArea {}', this)").value<QObject*>());
    auto helper = std::make_unique<QMouseCursorHelper>();
    ASSERT_TRUE(helper->freezeAndHideMousePointerWhilePressed(QVariant::fromValue(area.get())));
    area.reset();
    EXPECT_FALSE(pointerIsHidden()) << "after the area was destroyed";
    helper->unhideMousePointerOnRelease();

    ASSERT_TRUE(helper->freezeAndHideMousePointerWhilePressed(scene.evaluate("area")));
    // Adds a hide on top of the freeze's own, and the destructor must take back both.
    helper->hideCursor();
    helper.reset();
    EXPECT_FALSE(pointerIsHidden()) << "after the helper was destroyed";

    press();
    scene.window().hide();
    EXPECT_FALSE(pointerIsHidden()) << "after the window was hidden";

    scene.evaluate("MouseCursorHelper.freezeAndHideMousePointerWhilePressed(area)");
    scene.recreateWindow();
    EXPECT_FALSE(pointerIsHidden()) << "after the window was destroyed";
}

TEST_F(MouseCursorHelper, RefusesWhatCouldNeverBeReleased) {
    for (const std::string argument : {"null", "42", "Qt.application", "this"}) {
        EXPECT_FALSE(
            scene.evaluate("MouseCursorHelper.freezeAndHideMousePointerWhilePressed(" + argument + ")").toBool());
        EXPECT_FALSE(pointerIsHidden()) << argument;
    }
}

TEST_F(MouseCursorHelper, CountsHidesAndTruncatesPositions) {
    // Two hides and one show leave one hide standing, so the pointer appears only at the second
    // show.
    scene.evaluate("MouseCursorHelper.hideCursor(); MouseCursorHelper.hideCursor(); MouseCursorHelper.showCursor()");
    EXPECT_TRUE(pointerIsHidden());
    scene.evaluate("MouseCursorHelper.showCursor(); MouseCursorHelper.setMouseCursorPosition(Qt.point(12.9, 34.9))");
    EXPECT_FALSE(pointerIsHidden());
    EXPECT_EQ(scene.evaluate("MouseCursorHelper.getMouseCursorPosition()"), QPointF(12, 34));
}

TEST_F(MouseCursorHelper, DoesNotAccelerateWhereWarpsAreIgnored) {
    struct WithoutWarps : QMouseCursorHelper {
        void setMouseCursorPosition(QPointF) override {}
    } helper;
    ASSERT_TRUE(helper.freezeAndHideMousePointerWhilePressed(scene.evaluate("area")));
    // The pointer really moves on by 10 each time. Measuring from the frozen position would give
    // -10, -20 and -30, a drag that speeds up by itself.
    for (int step = 0; step < 3; ++step) {
        qt.display().xdotool({"mousemove_relative", "10", "0"});
        EXPECT_EQ(helper.returnMousePointerToFrozenPosition(), QPointF(-10, 0));
    }
}

/// A base class, so that Qt finds the setting when it starts.
struct At144Dpi {
    At144Dpi() { qputenv("QT_FONT_DPI", "144"); }
    ~At144Dpi() { qunsetenv("QT_FONT_DPI"); }
};

// `At144Dpi` must stay the first base: bases are constructed in order, and `qt` is a member of the
// second.
class ScaledMouseCursorHelper : At144Dpi, public MouseCursorHelper {};

TEST_F(ScaledMouseCursorHelper, MeasuresIn96DpiUnitsWithoutRounding) {
    ASSERT_EQ(scene.window().devicePixelRatio(), 1.5);
    press();
    drag(30, -15);
    EXPECT_EQ(dragged(), QPointF(-20, 10));
    // Each step is 0.67 units, 2 in all. Rounding each one to 1 would end at (-17, 7).
    for (int step = 0; step < 3; ++step) {
        drag(-1, 1);
    }
    EXPECT_EQ(dragged(), QPointF(-18, 8));
}

} // namespace
} // namespace qv::quick::support
