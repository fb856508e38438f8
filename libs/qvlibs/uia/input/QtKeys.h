#pragma once

#include "uia/input/Keys.h"

#include <Qt>

namespace QV::UIA {

/// `Qt::Key_unknown` for a character that no US key bears. Adds the keypad modifier for a key of the keypad.
Qt::Key toQtKey(KeyCode key, Qt::KeyboardModifiers& modifiers);

/// Qt has no modifier for Caps Lock.
Qt::KeyboardModifiers toQtModifiers(Modifiers modifiers);

} // namespace QV::UIA
