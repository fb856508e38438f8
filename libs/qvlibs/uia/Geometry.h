#pragma once

#include "platform/desktop/Geometry.h"

#include <vector>

namespace QV::UIA {

using PLATFORM::Point;
using PLATFORM::Rect;
using PLATFORM::Size;

using Region = std::vector<Rect>;

/// The density at which a device-independent pixel (DIP) is one device pixel.
inline constexpr std::uint32_t standardDpi = 96;

} // namespace QV::UIA
