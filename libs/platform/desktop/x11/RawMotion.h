#pragma once

#include "platform/desktop/input/InputMessages.h"

#include <xcb/xcb.h>

#include <optional>

namespace QV::PLATFORM::X11 {

void selectRawMotion(bool wanted);

/// Nothing for any other event, and for a tablet or another device that reports positions.
std::optional<RawMotionMessage> readRawMotion(const xcb_generic_event_t& event);

} // namespace QV::PLATFORM::X11
