/*
 * Translates key codes and modifier bits into Qt's. A code is cut down to its key bits and then
 * tried as a named key, as a character of a US key cap and as a function key, in that order.
 */
#include "uia/input/QtKeys.h"

#include <array>

namespace QV::UIA {

namespace {

/// Indexed by the key code.
constexpr std::array namedKeys{Qt::Key_unknown, Qt::Key_Escape, Qt::Key_Backspace, Qt::Key_Tab,      Qt::Key_CapsLock,
                               Qt::Key_Return,  Qt::Key_Shift,  Qt::Key_Control,   Qt::Key_Insert,   Qt::Key_Delete,
                               Qt::Key_Home,    Qt::Key_End,    Qt::Key_PageUp,    Qt::Key_PageDown, Qt::Key_Up,
                               Qt::Key_Down,    Qt::Key_Left,   Qt::Key_Right,     Qt::Key_NumLock};
// Num Lock is the last entry, so one left out or doubled before it breaks the build.
static_assert(namedKeys[Key::numLock] == Qt::Key_NumLock);

bool isKeyCapCharacter(KeyCode key) {
    // The range from * to 9 takes in + , - . / and the digits, the one from A to ] the capitals, [
    // and \.
    return key == ' ' || key == '"' || (key >= '*' && key <= '9') || key == ';' || key == '=' ||
           (key >= 'A' && key <= ']') || key == '~';
}

} // namespace

Qt::Key toQtKey(KeyCode key, Qt::KeyboardModifiers& modifiers) {
    if (key & Key::keypad) modifiers |= Qt::KeypadModifier;
    // Must follow the keypad test, as it drops that bit. It also makes a negative code positive,
    // so the index below cannot be negative.
    key &= Key::mask;

    if (key < std::ssize(namedKeys)) return namedKeys[static_cast<std::size_t>(key)];
    // Qt's codes for these keys equal their ASCII values.
    if (isKeyCapCharacter(key)) return static_cast<Qt::Key>(key);
    const std::int32_t number = key - Key::function;
    // 0x10005 gives 5 and so `Qt::Key_F5`; 0x10000 alone gives 0 and is unknown.
    if (number >= 1 && number <= Key::functionKeyCount) return static_cast<Qt::Key>(Qt::Key_F1 + number - 1);
    return Qt::Key_unknown;
}

Qt::KeyboardModifiers toQtModifiers(Modifiers modifiers) {
    Qt::KeyboardModifiers result;
    result.setFlag(Qt::ShiftModifier, modifiers & Modifier::shift);
    result.setFlag(Qt::ControlModifier, modifiers & Modifier::control);
    result.setFlag(Qt::AltModifier, modifiers & Modifier::alt);
    result.setFlag(Qt::MetaModifier, modifiers & Modifier::meta);
    return result;
}

} // namespace QV::UIA
