/*
 * Takes a window's key messages one at a time, after its owner has had the chance to intercept
 * them. A press gives modifier, key-down and text events in that order, a release gives key-up
 * first and the modifiers after it. Along a press runs a pending key, which becomes 0 once it is
 * used up; what still stands may run as an accelerator.
 */
#include "uia/input/KeyboardInput.h"

#include "gp/text/Utf.h"
#include "qt/InputState.h"
#include "uia/app/Application.h"
#include "uia/app/Framework.h"
#include "uia/input/InputEvents.h"
#include "uia/input/KeyTranslation.h"
#include "uia/windows/Window.h"

#include <utility>

namespace QV::UIA::DETAIL {

using PLATFORM::KeyMessage;
using PLATFORM::NamedKey;

namespace {

/// The keys that desktops keep for menus. They type nothing.
bool isSystemKey(const KeyMessage& message) {
    // F10 counts with any modifiers, Alt only without Control: Alt+F is a system key,
    // Control+Alt+F is not.
    constexpr int menuFunctionKey = 10;
    return (message.modifiers.alt && !message.modifiers.control) || message.functionNumber == menuFunctionKey;
}

/// The layout also gives text for Delete, and for some keys with Control.
bool typesText(const KeyMessage& message) {
    return !message.text.empty() && !message.modifiers.control && message.name != NamedKey::Delete;
}

} // namespace

void KeyboardInput::onKey(const KeyMessage& message) {
    if (!window_.owner() || window_.owner()->interceptKeyMessage(message)) return;
    // Alt itself shows up only as a change of modifiers, never as a key-down or key-up.
    if (message.name == NamedKey::Alt) return checkModifiers(message);
    message.isDown ? onPress(message) : onRelease(message);
}

void KeyboardInput::onPress(const KeyMessage& message) {
    checkModifiers(message);
    KeyCode pendingKey = sendKeyDown(message);

    const bool isSystem = isSystemKey(message);
    // These keys try their accelerator before any text is sent. Others must wait, since their text
    // may still be handled.
    const bool isCommandKey = (pendingKey & Key::function) || message.modifiers.control;
    if (!isSystem && isCommandKey && runAccelerator(pendingKey)) pendingKey = 0;
    // A key without text ends here, so one that is neither a function key nor held with Control
    // gets no accelerator.
    if (!typesText(message)) return;

    if (message.isDead) {
        std::string accent = message.text;
        if (!isSystem) window_.dispatchEvent(EventDeadCharacter, &accent, true);
    } else if (isSystem ? sysCharAccelerators_ : !sendCharacters(message.text)) {
        // Reached by a system key when `sysCharAccelerators_` is set, and by another key when no
        // character event was handled. A pending key of 0 does nothing.
        runAccelerator(pendingKey);
    }
}

void KeyboardInput::onRelease(const KeyMessage& message) {
    // A release that belongs to auto-repeat gives no key-up, so a key still held is not reported
    // as let go.
    if (message.isRepeat) return checkModifiers(message);
    if (const TranslatedKey key = translateKey(message); !key.isNoKey()) {
        KeyUpEvent event{key.key, key.scanKey};
        window_.dispatchEvent(EventKeyUp, &event, true);
    }
    checkModifiers(message);
}

KeyCode KeyboardInput::sendKeyDown(const KeyMessage& message) {
    const TranslatedKey key = translateKey(message);
    if (key.isNoKey()) return 0;
    qv::qt::clearQtHasInput();
    KeyDownEvent event{key.key, key.scanKey, !message.isRepeat};
    // A repeat is sent as an event but is never left over, so holding a key down does not run its
    // command again and again.
    return window_.dispatchEvent(EventKeyDown, &event, true) || message.isRepeat ? 0 : key.key;
}

bool KeyboardInput::sendCharacters(std::string_view text) {
    bool handled = false;
    for (const char32_t codePoint : GP::utf8ToUtf32(text)) {
        // Control characters are not sent. Text made up of them alone counts as unhandled and
        // leaves the key to the accelerators.
        if (codePoint < U' ') continue;
        std::string character;
        GP::appendCodePoint(character, codePoint);
        // `|=` does not short-circuit: the characters after a handled one are sent as well.
        handled |= window_.dispatchEvent(EventCharacter, &character, true);
    }
    return handled;
}

void KeyboardInput::checkModifiers(const KeyMessage& message) {
    ModifiersEvent event{modifierBits(message.modifiers)};
    if (std::exchange(lastModifiers_, event.modifiers) != event.modifiers)
        window_.dispatchEvent(EventModifiersChanged, &event, true);
}

bool KeyboardInput::runAccelerator(KeyCode key) {
    if (key == 0 || hostFormat() != HostFormat::Standalone || !Application::instance()) return false;
    CommandEvent event{Application::instance()->accelerators().commandForKey(key)};
    // A key without an accelerator has command 0 and sends nothing. The result is true only when
    // the event was handled, so an unhandled command leaves the key pending.
    if (event.command != zoomCommand) return event.command > 0 && window_.dispatchEvent(EventCommand, &event, true);
    window_.zoomToPreferredSize();
    return true;
}

} // namespace QV::UIA::DETAIL
