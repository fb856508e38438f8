#include "platform/desktop/input/InputHook.h"

#include "platform/desktop/x11/Connection.h"
#include "platform/desktop/x11/EventFilter.h"
#include "platform/desktop/x11/Keyboard.h"

#include <xcb/xinput.h>

#include <optional>

namespace QV::PLATFORM {

using namespace X11;

namespace {

/// `sendKey` marks its events by naming the window as its own child, which the server never does.
bool wasPassedOn(const xcb_key_press_event_t& event) {
    return event.child == event.event;
}

/// The server would find it too, but leave the first window's name in the event, and toolkits ignore a key for a
/// window that is not theirs.
WindowHandle nearestThatWantsKeys(WindowHandle window) {
    for (; window; window = parentWindow(window)) {
        const auto attributes = ask<xcb_get_window_attributes, xcb_get_window_attributes_reply>(window);
        if (attributes && (attributes->all_event_masks & XCB_EVENT_MASK_KEY_PRESS)) break;
    }
    return window;
}

std::optional<WheelMessage> wheelMessage(std::uint32_t button, xcb_window_t window, Point position,
                                         std::uint32_t state) {
    if (button != XCB_BUTTON_INDEX_4 && button != XCB_BUTTON_INDEX_5) return {};
    const std::int32_t delta = button == XCB_BUTTON_INDEX_4 ? WheelMessage::notch : -WheelMessage::notch;
    return WheelMessage{window, position, delta, modifiersOf(state)};
}

std::optional<WheelMessage> readWheel(const xcb_generic_event_t& event) {
    if (typeOf(event) == XCB_BUTTON_PRESS) {
        const auto& press = eventAs<xcb_button_press_event_t>(event);
        return wheelMessage(press.detail, press.event, {press.root_x, press.root_y}, press.state);
    }
    if (isInputEvent(event, XCB_INPUT_BUTTON_PRESS)) {
        constexpr int fractionBits = 16;
        const auto& press = eventAs<xcb_input_button_press_event_t>(event);
        return wheelMessage(press.detail, press.event, {press.root_x >> fractionBits, press.root_y >> fractionBits},
                            press.mods.effective);
    }
    return {};
}

} // namespace

InputHook::InputHook(KeyHandler onKey, WheelHandler onWheel, FocusHandler onFocusLost) {
    filter_ = std::make_unique<EventFilter>(
        [onKey = std::move(onKey), onWheel = std::move(onWheel), onFocusLost = std::move(onFocusLost),
         keyboard = std::make_shared<Keyboard>()](const xcb_generic_event_t& event) {
            keyboard->observe(event);
            if (typeOf(event) == XCB_KEY_PRESS || typeOf(event) == XCB_KEY_RELEASE) {
                const auto& key = eventAs<xcb_key_press_event_t>(event);
                return onKey && !wasPassedOn(key) && onKey(keyboard->read(key));
            }
            if (typeOf(event) == XCB_FOCUS_OUT) {
                const auto& loss = eventAs<xcb_focus_out_event_t>(event);
                return onFocusLost && loss.mode == XCB_NOTIFY_MODE_NORMAL && onFocusLost(loss.event);
            }
            const auto wheel = onWheel ? readWheel(event) : std::nullopt;
            return wheel && onWheel(*wheel);
        });
}

InputHook::~InputHook() = default;

void sendKey(WindowHandle window, const KeyMessage& key) {
    window = nearestThatWantsKeys(window);
    if (!window) return;
    xcb_key_press_event_t event{};
    event.response_type = key.isDown ? XCB_KEY_PRESS : XCB_KEY_RELEASE;
    event.detail = key.raw.keyCode;
    event.state = key.raw.state;
    event.time = key.raw.time;
    event.root = rootWindow();
    event.event = event.child = static_cast<xcb_window_t>(window);
    event.same_screen = true;
    tell<xcb_send_event_checked>(true, window, key.isDown ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE,
                                 reinterpret_cast<const char*>(&event));
}

} // namespace QV::PLATFORM
