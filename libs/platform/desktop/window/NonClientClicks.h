#pragma once

#include "platform/desktop/x11/EventFilter.h"
#include "platform/desktop/x11/RawInput.h"

#include <set>

namespace QV::PLATFORM {

class MessageWindow;

/// Finds the clicks on a window's frame, menu bar and children. The server gives those to other windows, so this
/// watches every button of the display and looks where the pointer is.
class NonClientClicks {
public:
    /// May destroy this object.
    using Receiver = std::function<void(const NonClientButtonMessage&)>;

    NonClientClicks(const MessageWindow& window, Receiver receiver);

private:
    std::optional<NonClientButtonMessage> messageFor(X11::RawButton raw);

    const MessageWindow& window_;
    std::set<MouseButton> heldOnFrame_; ///< Any other release ends a click that began elsewhere.
    X11::RawButtonSelection selection_;
    X11::EventFilter filter_;
};

} // namespace QV::PLATFORM
