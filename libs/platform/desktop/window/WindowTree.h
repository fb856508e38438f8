#pragma once

#include "platform/desktop/Geometry.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

class QImage;

/// Questions and requests about any window on the display, ours or the host's, in device pixels. For a window that
/// is gone, or without a display, answers are empty and requests do nothing. UI thread only.
///
/// A window manager carries out requests about top-level windows in its own time: they show in the answers later.
namespace QV::PLATFORM {

/// 0 is no window.
using WindowHandle = std::uintptr_t;

bool isWindow(WindowHandle window);

/// 0 for a top-level window: neither the window manager's frame nor the desktop counts as a parent.
WindowHandle parentWindow(WindowHandle window);
WindowHandle topLevelWindow(WindowHandle window);

/// Without the window manager's frame; relative to the parent, or to the screen for a top-level window.
Rect windowRect(WindowHandle window);
Point screenOrigin(WindowHandle window);

/// Empty until the window manager has framed the window.
Margins frameMargins(WindowHandle window);

/// In the terms of `windowRect`.
void moveWindow(WindowHandle window, Point position);
void resizeWindow(WindowHandle window, Size size);

void reparentWindow(WindowHandle window, WindowHandle parent);
void raiseWindow(WindowHandle window);

/// Asks the window's owner to paint an area again.
void exposeWindow(WindowHandle window, Rect area);

/// A minimized window counts as visible, a child of a hidden window does not.
bool isWindowVisible(WindowHandle window);
void setWindowVisible(WindowHandle window, bool visible);

enum class WindowState : std::uint32_t { Normal, Maximized, Minimized };

WindowState windowState(WindowHandle window);
void setWindowState(WindowHandle window, WindowState state);

/// Where a window manager that shows minimized windows on the desktop is asked to put this one.
std::optional<Point> minimizedPosition(WindowHandle window);
void setMinimizedPosition(WindowHandle window, Point position);

/// One icon in several sizes, for the window manager to choose from.
void setWindowIcon(WindowHandle window, std::span<const QImage> sizes);

std::string windowTitle(WindowHandle window);
void setWindowTitle(WindowHandle window, const std::string& title);

/// The window that gets the keys, unless the pointer is over one of its descendants.
WindowHandle focusedWindow();
void focusWindow(WindowHandle window);

enum class WindowLayer : std::uint8_t { Normal = 0, Topmost = 4, Tool = 5, PassiveTool = 10 };

WindowLayer windowLayer(WindowHandle window);

/// The top-level windows above this one, nearest first.
std::vector<WindowHandle> windowsAbove(WindowHandle window);

} // namespace QV::PLATFORM
