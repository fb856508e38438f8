#pragma once

#include "platform/desktop/window/WindowMessages.h"
#include "uia/Geometry.h"
#include "uia/input/Keys.h"

/// The payloads of the mouse and keyboard events. Positions are DIP in the client area unless said otherwise.
namespace QV::UIA {

using PLATFORM::MouseAction;
using PLATFORM::MouseButton;

struct MouseEvent {
    Point position;
    Modifiers modifiers = 0;
};

struct MouseButtonEvent {
    /// The position of a press that went to a child window.
    static constexpr Point onChild{-1, -1};

    Point position;
    Modifiers modifiers = 0;
    MouseButton button = MouseButton::Left;
    MouseAction action = MouseAction::Press;
};

struct MouseWheelEvent {
    Point positionInPixels;
    Modifiers modifiers = 0;
    std::int32_t delta = 0; ///< 120 a notch.
    bool vertical = true;
};

struct RawMotionEvent {
    Point position;
    Modifiers modifiers = 0;
    double dx = 0;
    double dy = 0;
};

struct KeyDownEvent {
    KeyCode key = 0;
    KeyCode scanKey = 0;
    bool firstPress = true; ///< False for a repeat.
};

struct KeyUpEvent {
    KeyCode key = 0;
    KeyCode scanKey = 0;
};

struct ModifiersEvent {
    Modifiers modifiers = 0;
};

} // namespace QV::UIA
