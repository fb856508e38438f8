#include "platform/desktop/Screens.h"

#include "platform/desktop/window/WindowTree.h"
#include "platform/desktop/x11/Connection.h"

#include <QGuiApplication>
#include <QScreen>

namespace QV::PLATFORM {

namespace {

QList<QScreen*> realScreens() {
    return X11::connection() ? QGuiApplication::screens() : QList<QScreen*>();
}

/// Qt scales a screen about its own corner, which stays in device pixels.
Rect inPixels(const QRect& area, const QScreen& screen) {
    const auto ratio = static_cast<float>(screen.devicePixelRatio());
    const Point corner{screen.geometry().x(), screen.geometry().y()};
    return Rect::at(corner + scaled(Point{area.x(), area.y()} - corner, ratio),
                    scaled(Size{area.width(), area.height()}, ratio));
}

} // namespace

std::vector<Screen> screens() {
    std::vector<Screen> found;
    for (const QScreen* screen : realScreens())
        found.push_back({inPixels(screen->geometry(), *screen), inPixels(screen->availableGeometry(), *screen)});
    return found;
}

Screen desktop() {
    const Rect bounds = windowRect(X11::rootWindow());
    const auto area = X11::readProperty(X11::rootWindow(), "_NET_WORKAREA");
    if (area.size() < 4) return {bounds, bounds};
    const auto value = [&](std::size_t index) { return static_cast<std::int32_t>(area[index]); };
    return {bounds, Rect::at({value(0), value(1)}, {value(2), value(3)})};
}

float pixelRatioAt(Point point) {
    const auto all = realScreens();
    for (const QScreen* screen : all) {
        if (inPixels(screen->geometry(), *screen).contains(point))
            return static_cast<float>(screen->devicePixelRatio());
    }
    return all.isEmpty() ? 1.0f : static_cast<float>(all.front()->devicePixelRatio());
}

} // namespace QV::PLATFORM
