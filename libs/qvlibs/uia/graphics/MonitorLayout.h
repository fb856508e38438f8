#pragma once

#include "uia/Geometry.h"

namespace QV::UIA {

/// In device pixels of the whole screen.
struct Monitor {
    Rect monitorRect;
    Rect workRect;      ///< Without panels.
    bool valid = false; ///< False for the answer to a search that found none.
};

/// A set of monitors, and where a window may be among them.
class MonitorLayout {
public:
    /// The width of a window that stays within a work area.
    static constexpr std::int32_t reachableWidth = 250;
    /// The least distance between a window's top edge and the bottom of a work area.
    static constexpr std::int32_t reachableHeight = 50;

    MonitorLayout() = default;
    explicit MonitorLayout(std::vector<Monitor> monitors);

    /// From the top when they are stacked vertically, else from the left.
    const std::vector<Monitor>& monitors() const { return monitors_; }
    bool stackedVertically() const { return stackedVertically_; }
    Rect virtualBounds() const { return virtualBounds_; }

    Monitor monitorAt(Point point) const;

    /// The monitor at the point, else the one in line with it or at that end of the row.
    Monitor monitorFor(Point point) const;

    /// The position moved as little as it takes for a window of that width to be within reach.
    Point keepOnScreen(Point position, std::int32_t width) const;

private:
    std::vector<Monitor> monitors_;
    Rect virtualBounds_{0, 0, 1, 1};
    bool stackedVertically_ = false;
};

} // namespace QV::UIA
