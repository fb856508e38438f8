#pragma once

#include "platform/desktop/input/InputMessages.h"
#include "uia/input/Keys.h"

#include <limits>

namespace QV::UIA {

struct TranslatedKey {
    /// The `scanKey` of a place that has no key on a US keyboard, and of one that lies beyond any.
    static constexpr KeyCode unlabelled = -1;
    static constexpr KeyCode nowhere = std::numeric_limits<KeyCode>::max();

    KeyCode key = 0;     ///< In the user's layout, with the modifier bits.
    KeyCode scanKey = 0; ///< What the same place bears on a US keyboard.

    bool isNoKey() const { return key == 0 && scanKey == nowhere; }
};

TranslatedKey translateKey(const PLATFORM::KeyMessage& message);

/// The bits for an event's modifiers. Meta counts only beside another modifier. UI thread only.
Modifiers modifierBits(const PLATFORM::Modifiers& modifiers);

/// The same for the keys held at this moment.
Modifiers currentModifiers();

} // namespace QV::UIA
