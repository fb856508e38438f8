#include "ab/editor/KeyRouter.h"

#include "ab/editor/EditorQt.h"
#include "ab/editor/EditorWindow.h"
#include "platform/desktop/input/InputHook.h"
#include "uia/input/KeyTranslation.h"
#include "uia/input/QtKeys.h"

#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickWindow>

#include <utility>

namespace QV::AB {

namespace {

QKeyEvent toKeyEvent(const PLATFORM::KeyMessage& message, UIA::KeyCode key) {
    Qt::KeyboardModifiers modifiers = UIA::toQtModifiers(static_cast<UIA::Modifiers>(key) & UIA::Modifier::all);

    // A dead key's accent comes as part of the next key's text; typing it now would give it twice.
    const QString text = message.isDown && !message.isDead ? QString::fromStdString(message.text) : QString();
    const bool isPrintable = !text.isEmpty() && text.front().category() != QChar::Other_Control;
    const int qtKey = isPrintable ? int{text.front().unicode()} : int{UIA::toQtKey(key, modifiers)};
    return {message.isDown ? QEvent::KeyPress : QEvent::KeyRelease, qtKey, modifiers, text};
}

} // namespace

bool KeyRouter::route(const PLATFORM::KeyMessage& message) {
    const UIA::TranslatedKey translated = UIA::translateKey(message);
    if (translated.isNoKey() && message.text.empty()) return false;

    const bool used = forwardToQt(message, translated.key);
    const bool pressWasUsed = !message.isDown && heldByScene_[message.raw.keyCode];
    heldByScene_[message.raw.keyCode] = message.isDown && used;
    if (!used && !pressWasUsed) PLATFORM::sendKey(PLATFORM::parentWindow(window_.nativeHandle()), message);
    return true;
}

bool KeyRouter::forwardToQt(const PLATFORM::KeyMessage& message, UIA::KeyCode key) const {
    QQuickWindow* const view = window_.qtEditor() ? window_.qtEditor()->quickWindow() : nullptr;
    QObject* const item = view ? view->activeFocusItem() : nullptr;
    if (!item) return false;

    QKeyEvent forItem = toKeyEvent(message, key);
    item->event(&forItem);
    if (forItem.isAccepted()) return true;

    // The window offers it to the item's ancestors, provided that it has the keyboard grab.
    QKeyEvent forWindow = toKeyEvent(message, key);
    QCoreApplication::sendEvent(view, &forWindow);
    return forWindow.isAccepted() || (message.isDead && window_.qtEditor()->keyboardGrabEnabled());
}

} // namespace QV::AB
