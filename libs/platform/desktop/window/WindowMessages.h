#pragma once

#include "platform/desktop/input/InputMessages.h"

#include <optional>
#include <variant>

class QImage;
class QMenu;
class QMimeData;

/// What can happen to a `NativeWindow`. Positions are device pixels in the client area, which starts below a menu bar.
namespace QV::PLATFORM {

struct CloseRequested {};

/// By somebody else, or with its parent.
struct WindowDestroyed {};

struct WindowMoved {};

/// Also sent when it is minimized, maximized or restored.
struct WindowResized {};

struct ActivationChanged {
    bool active = false;
};

struct FocusChanged {
    bool focused = false;
};

/// A modal window has taken the input away.
struct InputCancelled {};

struct PixelRatioChanged {
    float previousRatio = 1;
};

struct PaintRequested {
    QImage* canvas = nullptr; ///< The client area as it was last painted.
    Rect area;
    bool uncovered = false; ///< The system asks, not the program: the background is due as well.
};

struct MenuAboutToShow {
    QMenu* menu = nullptr;
};

struct MenuCommand {
    std::int32_t command = 0;
};

/// These three go to every top-level window.
struct ApplicationActivationChanged {
    bool active = false;
};
struct DisplaysChanged {};
struct PowerChanged {
    bool suspending = false; ///< Else the machine has woken.
};

enum class MouseButton : std::int32_t { Left = 1, Right = 2, Middle = 4 };
enum class MouseAction : std::int32_t { Press = 1, Release = 2, DoubleClick = 3 };

/// From a press until the last release the window gets the pointer's messages wherever it goes.
struct ButtonMessage {
    Point position;
    Modifiers modifiers;
    MouseButton button = MouseButton::Left;
    MouseAction action = MouseAction::Press;
};

/// A click that is not the window's own. Sent only on request.
struct NonClientButtonMessage {
    std::optional<Point> position; ///< On the frame or the menu bar; none for a press on a child.
    Modifiers modifiers;
    MouseButton button = MouseButton::Left;
    MouseAction action = MouseAction::Press;
};

struct PointerMoved {
    Point position;
    Modifiers modifiers;
    bool buttonHeld = false;
};

struct PointerLeft {
    Point position;
};

/// A source offers the `DropAction`s in `allowedActions`; the receiver answers with one in `action`, or leaves 0.
struct DragMessage {
    enum class Phase { Over, Drop, Leave };
    enum DropAction : std::uint32_t { Copy = 1, Move = 2, Link = 4 };

    Phase phase = Phase::Leave;
    const QMimeData* data = nullptr;
    Point position{};
    Modifiers modifiers{};
    std::uint32_t allowedActions = 0;
    std::uint32_t action = 0;
};

using WindowMessage =
    std::variant<CloseRequested, WindowDestroyed, WindowMoved, WindowResized, ActivationChanged, FocusChanged,
                 InputCancelled, PixelRatioChanged, PaintRequested, MenuAboutToShow, MenuCommand,
                 ApplicationActivationChanged, DisplaysChanged, PowerChanged, ButtonMessage, NonClientButtonMessage,
                 PointerMoved, PointerLeft, WheelMessage, RawMotionMessage, KeyMessage, DragMessage>;

} // namespace QV::PLATFORM
