/*
 * Reports button clicks that land on a window's frame, menu bar or children, which the window
 * itself is not sent. Each raw button event of the display goes through `messageFor`, which asks
 * the server what lies under the pointer at that moment. `heldOnFrame_` carries a press over to
 * its release.
 */
#include "platform/desktop/window/NonClientClicks.h"

#include "platform/desktop/input/Pointer.h"
#include "platform/desktop/window/MessageWindow.h"
#include "platform/desktop/x11/Connection.h"

#include <algorithm>

namespace QV::PLATFORM {

using namespace X11;

namespace {

/// From a child of the root down to the innermost.
std::vector<WindowHandle> windowsUnderPointer() {
    std::vector<WindowHandle> windows;
    // Each answer names the child under the pointer, so the list may read frame, window, child. A
    // failed query ends it early.
    for (WindowHandle window = rootWindow();;) {
        const auto pointer = ask<xcb_query_pointer, xcb_query_pointer_reply>(window);
        if (!pointer || !pointer->child) return windows;
        window = windows.emplace_back(pointer->child);
    }
}

/// The child of the root that holds the window: for a top-level one, the window manager's frame.
WindowHandle outermostWindow(WindowHandle window) {
    while (true) {
        const auto tree = ask<xcb_query_tree, xcb_query_tree_reply>(window);
        if (!tree || tree->parent == tree->root) return window;
        window = tree->parent;
    }
}

} // namespace

NonClientClicks::NonClientClicks(const MessageWindow& window, Receiver receiver)
    : window_(window), filter_([this, receiver = std::move(receiver)](const xcb_generic_event_t& event) {
          const auto raw = readRawButton(event);
          if (const auto message = raw ? messageFor(*raw) : std::nullopt) receiver(*message);
          return false;
      }) {}

std::optional<NonClientButtonMessage> NonClientClicks::messageFor(RawButton raw) {
    const WindowHandle handle = window_.winId();
    const Point position = window_.pointerInClientArea();
    NonClientButtonMessage message{position, liveModifiers(), raw.button, MouseAction::Release};
    // Erasing makes sure that one press yields at most one release.
    if (!raw.isDown) return heldOnFrame_.erase(raw.button) > 0 ? std::optional(message) : std::nullopt;

    const auto windows = windowsUnderPointer();
    // With the window itself innermost, the press is its own and arrives as a `ButtonMessage`.
    if (windows.empty() || windows.back() == handle) return {};

    message.action = MouseAction::Press;
    const bool isInside = std::ranges::count(windows, handle) > 0;
    // A child in the client area. The press is not remembered, so its release goes unreported; a
    // negative y means the menu bar, which is treated like the frame.
    if (isInside && position.y >= 0) {
        message.position.reset();
    } else if (isInside || (window_.isTopLevel() && windows.front() == outermostWindow(handle))) {
        heldOnFrame_.insert(raw.button);
    } else {
        return {};
    }
    return message;
}

} // namespace QV::PLATFORM
