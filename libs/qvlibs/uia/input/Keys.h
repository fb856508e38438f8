#pragma once

#include <cstdint>

namespace QV::UIA {

/// A set of the bits in `Modifier`.
using Modifiers = std::uint32_t;

namespace Modifier {
inline constexpr Modifiers meta = 0x01000000;
inline constexpr Modifiers capsLock = 0x02000000;
inline constexpr Modifiers shift = 0x10000000;
inline constexpr Modifiers control = 0x20000000;
inline constexpr Modifiers alt = 0x40000000;
inline constexpr Modifiers all = 0xFF000000;
} // namespace Modifier

/// An upper-cased character or one of the values in `Key`, with `Key::keypad` and modifier bits added; 0 is no key.
using KeyCode = std::int32_t;

namespace Key {
inline constexpr KeyCode escape = 1;
inline constexpr KeyCode backspace = 2;
inline constexpr KeyCode tab = 3;
inline constexpr KeyCode capsLock = 4;
inline constexpr KeyCode enter = 5;
inline constexpr KeyCode shift = 6;
inline constexpr KeyCode control = 7;
inline constexpr KeyCode insert = 8;
inline constexpr KeyCode deleteForward = 9;
inline constexpr KeyCode home = 10;
inline constexpr KeyCode end = 11;
inline constexpr KeyCode pageUp = 12;
inline constexpr KeyCode pageDown = 13;
inline constexpr KeyCode up = 14;
inline constexpr KeyCode down = 15;
inline constexpr KeyCode left = 16;
inline constexpr KeyCode right = 17;
inline constexpr KeyCode numLock = 18;

/// F1 to F12 are this plus their number.
inline constexpr KeyCode function = 0x10000;
inline constexpr std::int32_t functionKeyCount = 12;

inline constexpr KeyCode keypad = 0x800000;

/// The bits that hold the key itself.
inline constexpr KeyCode mask = 0x1FFFF;
} // namespace Key

} // namespace QV::UIA
