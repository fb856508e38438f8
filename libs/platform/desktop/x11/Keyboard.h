#pragma once

#include "platform/desktop/input/InputMessages.h"

#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon-compose.h>

#include <memory>

namespace QV::PLATFORM::X11 {

/// From the state mask of an event.
Modifiers modifiersOf(std::uint32_t state);

/// Reads key events with the server's layout, and follows dead keys and repeats from one to the next.
class Keyboard {
public:
    /// To be shown every event, so that a change of layout is noticed.
    void observe(const xcb_generic_event_t& event);

    KeyMessage read(const xcb_key_press_event_t& event);

private:
    template <typename Object>
    using Owned = std::unique_ptr<Object, void (*)(Object*)>;

    /// Forgets the layout, which the next key loads anew, and an accent that waits for its letter.
    void refreshKeyCache();
    bool loadLayout();
    xkb_keysym_t symbolFor(xcb_keycode_t keyCode, std::uint32_t state);
    xkb_compose_state* composer();
    std::string accentOf(xkb_keysym_t deadKey);
    void readText(xcb_keycode_t keyCode, xkb_keysym_t symbol, KeyMessage& message);
    bool isRepeat(const xcb_key_press_event_t& event, bool isDown);

    Owned<xkb_context> context_{xkb_context_new(XKB_CONTEXT_NO_DEFAULT_INCLUDES), xkb_context_unref};
    Owned<xkb_state> state_{nullptr, xkb_state_unref};
    Owned<xkb_compose_state> composer_{nullptr, xkb_compose_state_unref};
    std::uint8_t layoutEventType_ = 0;
    KeyMessage::Raw lastRelease_;
};

} // namespace QV::PLATFORM::X11
