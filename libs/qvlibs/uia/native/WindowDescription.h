#pragma once

#include "uia/Geometry.h"
#include "uia/windows/WindowTypes.h"

#include <string>

namespace QV::UIA {

class Window;

enum class WindowKind {
    Normal,
    Frameless,
    Child,
    VstChild, ///< A child of a host's window.
    Overlay,  ///< A click does not activate it.
};

struct WindowStyle {
    bool visible = true;
    bool tool = false; ///< A light frame and no entry in the task bar.
    bool topmost = false;
};

/// What a new window is to be like. The system decides what is not given.
struct WindowDescription {
    std::optional<Size> size{};
    Area sizeArea = Area::Client;
    Unit sizeUnit = Unit::Dip; ///< An outer size is always in pixels.

    std::optional<Point> position{};
    Unit positionUnit = Unit::Dip; ///< Without a parent it is always in pixels.

    std::string title{};

    /// 0xRRGGBB, or 0 for the system's window colour.
    std::optional<std::uint32_t> backgroundColour{};

    Window* parent = nullptr;
    bool acceptsDrops = false;
    bool layered = false;

    /// Without it a DIP is one device pixel on every monitor.
    bool perMonitorDpi = false;

    /// Pictures and `EventDpiChanged` use the scale rounded up to a whole number, rather than 1.
    bool integerScale = false;
};

/// Gives the window a native one and sends it `EventWindowOpened`. False before the framework's `initialize`, without
/// a display, when the window has an implementation already, and when the parent's native window is gone.
bool createNativeWindow(Window& window, const WindowDescription& description, WindowKind kind = WindowKind::Normal,
                        WindowStyle style = {});

} // namespace QV::UIA
