#pragma once

#include "platform/desktop/window/WindowTree.h"
#include "uia/Geometry.h"

#include <optional>

namespace QV::UIA {

using PLATFORM::WindowHandle;
using PLATFORM::WindowLayer;

/// The payload of `EventSizeState`.
using SizeState = PLATFORM::WindowState;

/// Positions are relative to the screen, or to the parent's client area for a child window.
enum class Area { Outer, Client };
enum class Unit { Dip, Pixels };

/// The payload of `EventSizeLimitsQuery`: sizes of the client area in DIP.
struct SizeLimits {
    std::optional<Size> minimum;
    std::optional<Size> maximum;
};

/// What is saved of a window to bring it back as it was, in device pixels.
struct WindowPlacement {
    enum class State : std::uint32_t { Hidden, Normal, Minimized, Maximized };

    /// A coordinate below this is not given.
    static constexpr std::int32_t lowestCoordinate = -9999;

    State state = State::Hidden;
    Point position; ///< Of the whole window, when neither minimized nor maximized.
    Size clientSize;
    std::optional<Point> minimizedPosition;
    WindowLayer layer = WindowLayer::Normal;
    std::int32_t layerIndex = 0; ///< How many windows of the same layer lie directly above.
};

} // namespace QV::UIA
