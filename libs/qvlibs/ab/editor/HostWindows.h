#pragma once

#include "uia/windows/WindowTypes.h"

namespace QV::AB {

/// Does for a host what it would not do itself: gives `hostWindow` that size, in device pixels, and lets the windows
/// that wrap it keep their margins. An ancestor with room for much more than the editor stays as it is. UI thread.
void resizeHostParents(UIA::Size size, UIA::WindowHandle hostWindow);

} // namespace QV::AB
