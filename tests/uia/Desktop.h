/*
 * Gives a test a display of its own with a Qt application on it, and lets googletest print points,
 * sizes and rectangles in readable form. The display comes up first, then the scale goes into the
 * environment, then Qt starts. Tests steer the pointer through xdotool and read colours back from
 * screenshots.
 */
#pragma once

#include "Recorder.h"
#include "qt/ApplicationHolder.h"
#include "support/VirtualDisplay.h"
#include "uia/Geometry.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <gmock/gmock.h>

#include <ostream>

namespace QV::PLATFORM {

inline void PrintTo(Point point, std::ostream* out) {
    *out << '(' << point.x << ", " << point.y << ')';
}
inline void PrintTo(Size size, std::ostream* out) {
    *out << size.width << " x " << size.height;
}
inline void PrintTo(Rect rect, std::ostream* out) {
    *out << testing::PrintToString(rect.size()) << " at " << testing::PrintToString(rect.topLeft());
}

} // namespace QV::PLATFORM

namespace QV::TEST {

/// A private display, with Qt running on it in the test's thread.
class Desktop : public testing::Test {
protected:
    explicit Desktop(VirtualDisplay::WindowManager windowManager = VirtualDisplay::WindowManager::None,
                     const char* scale = "1")
        : display(windowManager) {
        // Qt reads the factor when the application is created, so it has to be set before the
        // emplace.
        setenv("QT_SCALE_FACTOR", scale, 1);
        qt.emplace("Test");
    }

    void movePointer(UIA::Point position) const {
        display.xdotool({"mousemove", std::to_string(position.x), std::to_string(position.y)});
    }

    /// The 0xRRGGBB colour that a screenshot shows at a device pixel.
    static std::uint32_t colourAt(UIA::Point position) {
        return QGuiApplication::primaryScreen()->grabWindow(0).toImage().pixel(position.x, position.y) & 0xFFFFFF;
    }

    // Declared before qt, so that it goes after it: members are destroyed in reverse order.
    VirtualDisplay display;
    std::optional<qv::qt::ApplicationHolder> qt;
};

} // namespace QV::TEST
