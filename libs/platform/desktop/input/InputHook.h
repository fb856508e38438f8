#pragma once

#include "platform/desktop/input/InputMessages.h"

#include <functional>
#include <memory>

namespace QV::PLATFORM {

namespace X11 {
class EventFilter;
}

/// Shows the keys and wheel notches for all of Qt's windows to its handlers before Qt gets them. A handler answers
/// true to swallow the event; it may destroy the hook. UI thread only.
///
/// Keys arrive while one of our windows has the focus, and also while the pointer is over one whose ancestor has it.
class InputHook {
public:
    using KeyHandler = std::function<bool(const KeyMessage&)>;
    using WheelHandler = std::function<bool(const WheelMessage&)>;
    /// Gets the window that has lost the keyboard focus to another.
    using FocusHandler = std::function<bool(WindowHandle)>;

    explicit InputHook(KeyHandler onKey, WheelHandler onWheel = {}, FocusHandler onFocusLost = {});
    ~InputHook();

private:
    std::unique_ptr<X11::EventFilter> filter_;
};

/// Gives a key to another window, or to its nearest ancestor that wants keys: the way to pass one on to the host.
/// No hook sees it again.
void sendKey(WindowHandle window, const KeyMessage& key);

} // namespace QV::PLATFORM
