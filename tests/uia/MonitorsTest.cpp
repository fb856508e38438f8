/*
 * Checks the monitor arithmetic on invented layouts, which need no display, and at the end
 * compares the real monitor list with the X server's own answer. The constants are a left monitor
 * with one to its right and one below it, and the tests pass them in either order to see that
 * sorting does not depend on it.
 */
#include "uia/graphics/Monitors.h"

#include "Desktop.h"

namespace QV::UIA {
namespace {

// The second rectangle is the area left for windows; here the top 30 rows are taken.
const Monitor leftMonitor{{0, 0, 1000, 800}, {0, 30, 1000, 800}, true};
const Monitor rightMonitor{{1000, 0, 2000, 600}, {1000, 0, 2000, 600}, true};
const Monitor lowerMonitor{{0, 800, 1000, 1600}, {0, 800, 1000, 1600}, true};

TEST(MonitorLayout, SortsAlongTheWayTheMonitorsAreLinedUp) {
    const MonitorLayout row({rightMonitor, leftMonitor}), column({lowerMonitor, leftMonitor});
    EXPECT_FALSE(row.stackedVertically());
    EXPECT_EQ(row.monitors()[0].monitorRect, leftMonitor.monitorRect);
    EXPECT_EQ(row.virtualBounds(), (Rect{0, 0, 2000, 800}));
    EXPECT_TRUE(column.stackedVertically());
    EXPECT_EQ(column.monitors()[0].monitorRect, leftMonitor.monitorRect);
    EXPECT_EQ(column.monitorFor({-50, 900}).monitorRect, lowerMonitor.monitorRect);
}

TEST(MonitorLayout, FindsAMonitorForAnyPoint) {
    const MonitorLayout row({leftMonitor, rightMonitor});
    // Right and bottom edges lie outside: y = 600 is just below the right monitor, so nothing is
    // found, while monitorFor falls back to a near one.
    EXPECT_FALSE(row.monitorAt({1500, 600}).valid);
    for (const auto& [point, left] :
         {std::pair{Point{1000, 0}, 1000}, {{1500, 700}, 1000}, {{-5, 0}, 0}, {{2500, 0}, 1000}})
        EXPECT_EQ(row.monitorFor(point).monitorRect.left, left) << point.x;
}

TEST(MonitorLayout, KeepsAWindowWithinReach) {
    const MonitorLayout row({leftMonitor, rightMonitor});
    // A width of 400 must leave 250 in sight: -900 becomes -150, since -150 + 400 = 250, and 3000
    // becomes 2000 - 250 = 1750. Downwards 50 remain, 800 - 50 = 750, and the top stops at 30.
    for (const auto& [wanted, reachable] : {std::pair{Point{1200, 10}, Point{1200, 10}},
                                            {{-900, 100}, {-150, 100}},
                                            {{100, 790}, {100, 750}},
                                            {{100, 0}, {100, 30}},
                                            {{3000, 100}, {1750, 100}}})
        EXPECT_EQ(row.keepOnScreen(wanted, 400), reachable);
}

struct ScaledDisplay : TEST::Desktop {
    ScaledDisplay() : Desktop(TEST::VirtualDisplay::WindowManager::None, "2") {}
};

TEST_F(ScaledDisplay, ListsItsMonitorInDevicePixels) {
    ASSERT_TRUE(hasMonitors());
    ASSERT_EQ(monitorList().size(), 1u);
    const Size size = monitorList()[0].monitorRect.size();
    // xdotool asks the server, which knows nothing of Qt's scale; sizes in Qt's units would be
    // half as large.
    EXPECT_EQ(std::to_string(size.width) + ' ' + std::to_string(size.height) + '\n',
              display.xdotool({"getdisplaygeometry"}));
}

} // namespace
} // namespace QV::UIA
