/*
 * Orders monitors along one axis and answers position queries against that order. The constructor
 * first decides between a column and a row, then sorts by top or left edge; `monitorFor` relies on
 * this when it searches along the axis and falls back to either end. Hit tests use the full
 * monitor rectangle, while `keepOnScreen` uses the work area.
 */
#include "uia/graphics/MonitorLayout.h"

#include <algorithm>
#include <limits>

namespace QV::UIA {

namespace {

/// Whether some monitor spans the centre of the one before it. The first is compared with x = -1.
bool areStacked(const std::vector<Monitor>& monitors) {
    std::int32_t previousCentre = -1;
    for (const Monitor& monitor : monitors) {
        const Rect& rect = monitor.monitorRect;
        // For monitors at x 0 to 1920 and 1920 to 3840, the centre 960 lies outside the second, so
        // they form a row. Were the second also at 0 to 1920, they would be stacked.
        if (rect.left <= previousCentre && previousCentre <= rect.right) return true;
        previousCentre = rect.left + rect.width() / 2;
    }
    return false;
}

/// What brings a value up to `lowest` or, failing that need, down to `highest`.
std::int32_t shiftInto(std::int32_t value, std::int32_t lowest, std::int32_t highest) {
    if (value < lowest) return lowest - value;
    return value > highest ? highest - value : 0;
}

} // namespace

MonitorLayout::MonitorLayout(std::vector<Monitor> monitors)
    : monitors_(std::move(monitors)), stackedVertically_(areStacked(monitors_)) {
    for (const Monitor& monitor : monitors_) {
        const Rect& rect = monitor.monitorRect;
        // The bounds start as the pixel at the origin, so they include it wherever the monitors
        // are.
        virtualBounds_ = {std::min(virtualBounds_.left, rect.left), std::min(virtualBounds_.top, rect.top),
                          std::max(virtualBounds_.right, rect.right), std::max(virtualBounds_.bottom, rect.bottom)};
    }
    std::ranges::sort(monitors_, {}, [this](const Monitor& monitor) {
        return stackedVertically_ ? monitor.monitorRect.top : monitor.monitorRect.left;
    });
}

Monitor MonitorLayout::monitorAt(Point point) const {
    const auto found =
        std::ranges::find_if(monitors_, [&](const Monitor& monitor) { return monitor.monitorRect.contains(point); });
    return found == monitors_.end() ? Monitor{} : *found;
}

Monitor MonitorLayout::monitorFor(Point point) const {
    if (const Monitor monitor = monitorAt(point); monitor.valid || monitors_.empty()) return monitor;

    const std::int32_t along = stackedVertically_ ? point.y : point.x;
    const auto start = stackedVertically_ ? &Rect::top : &Rect::left;
    const auto end = stackedVertically_ ? &Rect::bottom : &Rect::right;
    for (const Monitor& monitor : monitors_) {
        // Both ends count, so a coordinate on a shared edge goes to the earlier monitor.
        if (monitor.monitorRect.*start <= along && along <= monitor.monitorRect.*end) return monitor;
    }
    // A point in a gap between monitors is not past the last one and so gets the first.
    const bool beyondTheLast = along >= monitors_.front().workRect.*start && along > monitors_.back().workRect.*end;
    return beyondTheLast ? monitors_.back() : monitors_.front();
}

Point MonitorLayout::keepOnScreen(Point position, std::int32_t width) const {
    if (monitors_.empty()) return position;

    constexpr std::int32_t farthest = std::numeric_limits<std::int32_t>::max();
    Point best{farthest, farthest};
    for (const Monitor& monitor : monitors_) {
        const Rect& work = monitor.workRect;
        // With a work area from 0 to 1920 and a width of 800, x may lie from -550 to 1670: 1800 is
        // shifted by -130, and -700 by 150.
        const Point shift{shiftInto(position.x, work.left - width + reachableWidth, work.right - reachableWidth),
                          shiftInto(position.y, work.top, work.bottom - reachableHeight)};
        // A shift must be no longer on both axes to replace the best; on a tie the later monitor
        // wins.
        if (std::abs(shift.x) <= std::abs(best.x) && std::abs(shift.y) <= std::abs(best.y)) best = shift;
    }
    return position + best;
}

} // namespace QV::UIA
