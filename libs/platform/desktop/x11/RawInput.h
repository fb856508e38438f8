#pragma once

#include "platform/desktop/window/WindowMessages.h"

#include <xcb/xcb.h>

#include <optional>

/// The mouse's own events, which arrive wherever the pointer is and whoever has grabbed it.
namespace QV::PLATFORM::X11 {

void selectRawMotion(bool wanted);

/// Nothing for any other event, and for a tablet or another device that reports positions.
std::optional<RawMotionMessage> readRawMotion(const xcb_generic_event_t& event);

/// Raw button events arrive while one of these exists.
class RawButtonSelection {
public:
    RawButtonSelection();
    ~RawButtonSelection();

    RawButtonSelection(const RawButtonSelection&) = delete;
    RawButtonSelection& operator=(const RawButtonSelection&) = delete;
};

struct RawButton {
    MouseButton button;
    bool isDown;
};

/// Nothing for any other event, and for a wheel or a further button.
std::optional<RawButton> readRawButton(const xcb_generic_event_t& event);

} // namespace QV::PLATFORM::X11
