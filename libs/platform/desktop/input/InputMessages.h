#pragma once

#include "platform/desktop/window/WindowTree.h"

namespace QV::PLATFORM {

struct Modifiers {
    bool shift = false;
    bool control = false;
    bool alt = false;
    bool meta = false;
    bool capsLock = false;
};

/// The keys that are not known by a character.
enum class NamedKey : std::uint8_t {
    None,
    Escape,
    Backspace,
    Tab,
    Enter,
    Insert,
    Delete,
    Home,
    End,
    PageUp,
    PageDown,
    Up,
    Down,
    Left,
    Right,
    NumLock,
    Shift,
    Control,
    Alt,
    Meta,
    CapsLock,
    Function, ///< See `KeyMessage::functionNumber`.
};

/// A key going down or up, read with the keyboard layout of that moment.
struct KeyMessage {
    WindowHandle window = 0; ///< Where the server delivered it.
    bool isDown = true;
    bool isRepeat = false; ///< A held key repeats as a release and a press, both marked so.
    Modifiers modifiers{}; ///< With the effect of this key, if it is a modifier.

    NamedKey name = NamedKey::None;
    std::uint8_t functionNumber = 0; ///< 1 for F1.
    char32_t baseCharacter = 0;      ///< What the key types without modifiers; Num Lock counts.
    bool isKeypad = false;
    std::uint16_t scanCode = 0; ///< The key's place on a PC keyboard; the cursor block shares the keypad's.

    std::string text{};  ///< What a press types, in UTF-8, control characters included.
    bool isDead = false; ///< `text` is an accent that waits for the next key.

    /// The server's own description, for `sendKey`.
    struct Raw {
        std::uint8_t keyCode = 0;
        std::uint16_t state = 0;
        std::uint32_t time = 0;
    } raw{};
};

struct WheelMessage {
    static constexpr std::int32_t notch = 120;

    WindowHandle window = 0;
    Point screenPosition{};
    std::int32_t delta = 0; ///< Positive away from the user.
    Modifiers modifiers{};
};

/// The mouse's own counts, before any acceleration.
struct RawMotionMessage {
    static constexpr std::int32_t defaultSpeed = 10;

    double dx = 0;
    double dy = 0;
    std::int32_t speed = defaultSpeed; ///< The user's pointer speed, from 1 to 20.
};

} // namespace QV::PLATFORM
