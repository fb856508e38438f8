#include "platform/desktop/x11/Keyboard.h"

#include "platform/desktop/input/Pointer.h"
#include "platform/desktop/x11/Connection.h"

#include <QList>
#include <QString>
#include <linux/input-event-codes.h>
#include <xkbcommon/xkbcommon-x11.h>

#include <array>
#include <functional>

namespace QV::PLATFORM::X11 {

namespace {

constexpr std::uint32_t modifierMask = 0xFF;
constexpr std::uint32_t numLockMask = XCB_MOD_MASK_2;
constexpr int layoutShift = 13;
constexpr std::uint32_t layoutMask = 3 << layoutShift;

struct KeyName {
    NamedKey name;
    xkb_keysym_t symbol;
    xkb_keysym_t twin;
};

constexpr KeyName keyNames[] = {
    {NamedKey::Escape, XKB_KEY_Escape, XKB_KEY_Escape},
    {NamedKey::Backspace, XKB_KEY_BackSpace, XKB_KEY_BackSpace},
    {NamedKey::Tab, XKB_KEY_Tab, XKB_KEY_KP_Tab},
    {NamedKey::Enter, XKB_KEY_Return, XKB_KEY_KP_Enter},
    {NamedKey::Insert, XKB_KEY_Insert, XKB_KEY_KP_Insert},
    {NamedKey::Delete, XKB_KEY_Delete, XKB_KEY_KP_Delete},
    {NamedKey::Home, XKB_KEY_Home, XKB_KEY_KP_Home},
    {NamedKey::End, XKB_KEY_End, XKB_KEY_KP_End},
    {NamedKey::PageUp, XKB_KEY_Prior, XKB_KEY_KP_Prior},
    {NamedKey::PageDown, XKB_KEY_Next, XKB_KEY_KP_Next},
    {NamedKey::Up, XKB_KEY_Up, XKB_KEY_KP_Up},
    {NamedKey::Down, XKB_KEY_Down, XKB_KEY_KP_Down},
    {NamedKey::Left, XKB_KEY_Left, XKB_KEY_KP_Left},
    {NamedKey::Right, XKB_KEY_Right, XKB_KEY_KP_Right},
    {NamedKey::NumLock, XKB_KEY_Num_Lock, XKB_KEY_Num_Lock},
    {NamedKey::Shift, XKB_KEY_Shift_L, XKB_KEY_Shift_R},
    {NamedKey::Control, XKB_KEY_Control_L, XKB_KEY_Control_R},
    {NamedKey::Alt, XKB_KEY_Alt_L, XKB_KEY_Alt_R},
    {NamedKey::Meta, XKB_KEY_Super_L, XKB_KEY_Super_R},
    {NamedKey::CapsLock, XKB_KEY_Caps_Lock, XKB_KEY_Caps_Lock},
};

/// The kernel numbers keys by their PC scan codes, except for those that share one with an older key.
constexpr std::pair<int, int> sharedScanCodes[] = {
    {KEY_KPENTER, KEY_ENTER},    {KEY_RIGHTCTRL, KEY_LEFTCTRL}, {KEY_KPSLASH, KEY_SLASH},
    {KEY_RIGHTALT, KEY_LEFTALT}, {KEY_HOME, KEY_KP7},           {KEY_UP, KEY_KP8},
    {KEY_PAGEUP, KEY_KP9},       {KEY_LEFT, KEY_KP4},           {KEY_RIGHT, KEY_KP6},
    {KEY_END, KEY_KP1},          {KEY_DOWN, KEY_KP2},           {KEY_PAGEDOWN, KEY_KP3},
    {KEY_INSERT, KEY_KP0},       {KEY_DELETE, KEY_KPDOT},
};

std::uint16_t scanCodeOf(xcb_keycode_t keyCode) {
    constexpr int firstKeyCode = 8;
    const int kernelCode = keyCode - firstKeyCode;
    for (const auto& [newer, older] : sharedScanCodes) {
        if (newer == kernelCode) return static_cast<std::uint16_t>(older);
    }
    return static_cast<std::uint16_t>(kernelCode);
}

bool isDeadKey(xkb_keysym_t symbol) {
    return symbol >= XKB_KEY_dead_grave && symbol <= XKB_KEY_dead_longsolidusoverlay;
}

void identify(xkb_keysym_t symbol, KeyMessage& message) {
    message.isKeypad = symbol >= XKB_KEY_KP_Space && symbol <= XKB_KEY_KP_Equal;
    for (const KeyName& key : keyNames) {
        if (symbol == key.symbol || symbol == key.twin) message.name = key.name;
    }
    if (symbol >= XKB_KEY_F1 && symbol <= XKB_KEY_F35) {
        message.name = NamedKey::Function;
        message.functionNumber = static_cast<std::uint8_t>(symbol - XKB_KEY_F1 + 1);
    }
    if (message.name == NamedKey::None) message.baseCharacter = xkb_keysym_to_utf32(symbol);
}

/// An event carries the state from before its key.
void applyOwnModifier(KeyMessage& message) {
    switch (message.name) {
    case NamedKey::Shift: message.modifiers.shift = message.isDown; break;
    case NamedKey::Control: message.modifiers.control = message.isDown; break;
    case NamedKey::Alt: message.modifiers.alt = message.isDown; break;
    case NamedKey::Meta: message.modifiers.meta = message.isDown; break;
    case NamedKey::CapsLock: message.modifiers.capsLock = liveModifiers().capsLock; break;
    default: break;
    }
}

template <typename Reader>
std::string textFrom(Reader read) {
    std::array<char, 64> buffer{};
    read(buffer.data(), buffer.size());
    return buffer.data();
}

} // namespace

Modifiers modifiersOf(std::uint32_t state) {
    return {.shift = (state & XCB_MOD_MASK_SHIFT) != 0,
            .control = (state & XCB_MOD_MASK_CONTROL) != 0,
            .alt = (state & XCB_MOD_MASK_1) != 0,
            .meta = (state & XCB_MOD_MASK_4) != 0,
            .capsLock = (state & XCB_MOD_MASK_LOCK) != 0};
}

void Keyboard::observe(const xcb_generic_event_t& event) {
    // The extension's events share one type. Their second byte is 0 for a new keyboard and 1 for a new map.
    const bool layoutChanged = typeOf(event) == layoutEventType_ && event.pad0 <= 1;
    if (layoutChanged || typeOf(event) == XCB_MAPPING_NOTIFY) refreshKeyCache();
}

void Keyboard::refreshKeyCache() {
    state_.reset();
    if (composer_) xkb_compose_state_reset(composer_.get());
}

KeyMessage Keyboard::read(const xcb_key_press_event_t& event) {
    KeyMessage message;
    message.window = event.event;
    message.isDown = typeOf(reinterpret_cast<const xcb_generic_event_t&>(event)) == XCB_KEY_PRESS;
    message.isRepeat = isRepeat(event, message.isDown);
    message.modifiers = modifiersOf(event.state);
    message.scanCode = scanCodeOf(event.detail);
    message.raw = {event.detail, event.state, event.time};
    if (!state_ && !loadLayout()) return message;

    const xkb_keysym_t baseSymbol = symbolFor(event.detail, event.state & (numLockMask | layoutMask));
    identify(baseSymbol, message);
    if (isDeadKey(baseSymbol)) {
        const std::string accent = accentOf(baseSymbol);
        const auto characters = QString::fromStdString(accent).toUcs4();
        message.baseCharacter = characters.isEmpty() ? 0 : characters.back();
    }
    applyOwnModifier(message);
    if (message.isDown) readText(event.detail, symbolFor(event.detail, event.state), message);
    return message;
}

bool Keyboard::loadLayout() {
    xcb_connection_t* const server = connection();
    if (!context_ || !xkb_x11_setup_xkb_extension(server, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                                  XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr,
                                                  &layoutEventType_, nullptr))
        return false;
    const Owned<xkb_keymap> layout(xkb_x11_keymap_new_from_device(context_.get(), server,
                                                                  xkb_x11_get_core_keyboard_device_id(server),
                                                                  XKB_KEYMAP_COMPILE_NO_FLAGS),
                                   xkb_keymap_unref);
    if (layout) state_.reset(xkb_state_new(layout.get()));
    return state_ != nullptr;
}

xkb_keysym_t Keyboard::symbolFor(xcb_keycode_t keyCode, std::uint32_t state) {
    xkb_state_update_mask(state_.get(), state & modifierMask, 0, 0, 0, 0, (state & layoutMask) >> layoutShift);
    return xkb_state_key_get_one_sym(state_.get(), keyCode);
}

// Loaded with the first dead key, as the table is large. Nearly every language uses this one.
xkb_compose_state* Keyboard::composer() {
    if (composer_) return composer_.get();
    const Owned<xkb_compose_table> table(
        xkb_compose_table_new_from_locale(context_.get(), "en_US.UTF-8", XKB_COMPOSE_COMPILE_NO_FLAGS),
        xkb_compose_table_unref);
    if (table) composer_.reset(xkb_compose_state_new(table.get(), XKB_COMPOSE_STATE_NO_FLAGS));
    return composer_.get();
}

// A dead key pressed twice types its accent.
std::string Keyboard::accentOf(xkb_keysym_t deadKey) {
    if (!composer()) return {};
    const Owned<xkb_compose_state> trial(
        xkb_compose_state_new(xkb_compose_state_get_compose_table(composer()), XKB_COMPOSE_STATE_NO_FLAGS),
        xkb_compose_state_unref);
    xkb_compose_state_feed(trial.get(), deadKey);
    xkb_compose_state_feed(trial.get(), deadKey);
    return textFrom(std::bind_front(xkb_compose_state_get_utf8, trial.get()));
}

void Keyboard::readText(xcb_keycode_t keyCode, xkb_keysym_t symbol, KeyMessage& message) {
    message.text = textFrom(std::bind_front(xkb_state_key_get_utf8, state_.get(), keyCode));

    xkb_compose_state* const sequence = isDeadKey(symbol) || symbol == XKB_KEY_Multi_key ? composer() : composer_.get();
    if (!sequence || xkb_compose_state_feed(sequence, symbol) == XKB_COMPOSE_FEED_IGNORED) return;
    if (xkb_compose_state_get_status(sequence) == XKB_COMPOSE_COMPOSING) {
        message.isDead = isDeadKey(symbol);
        message.text = message.isDead ? accentOf(symbol) : "";
    } else if (xkb_compose_state_get_status(sequence) == XKB_COMPOSE_COMPOSED) {
        message.text = textFrom(std::bind_front(xkb_compose_state_get_utf8, sequence));
    }
}

bool Keyboard::isRepeat(const xcb_key_press_event_t& event, bool isDown) {
    if (isDown) return event.detail == lastRelease_.keyCode && event.time == lastRelease_.time;
    lastRelease_ = {event.detail, event.state, event.time};
    const auto held = ask<xcb_query_keymap, xcb_query_keymap_reply>();
    return held && (held->keys[event.detail / 8] & 1 << event.detail % 8);
}

} // namespace QV::PLATFORM::X11
