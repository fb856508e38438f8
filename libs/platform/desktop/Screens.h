#pragma once

#include "platform/desktop/Geometry.h"

#include <vector>

/// The display's monitors, in device pixels. UI thread only.
namespace QV::PLATFORM {

struct Screen {
    Rect bounds;
    Rect workArea; ///< Without panels.
};

/// The primary one first; none without a display.
std::vector<Screen> screens();

/// The whole display as one screen, for a server that lists no monitor; empty without a display.
Screen desktop();

/// Device pixels per device-independent pixel on the monitor that shows the point, else on the primary one.
float pixelRatioAt(Point point);

} // namespace QV::PLATFORM
