#include "ab/editor/KeyRouter.h"

#include "ab/editor/EditorQt.h"
#include "ab/editor/EditorWindow.h"
#include "platform/desktop/input/InputHook.h"
#include "qt/InputState.h"
#include "uia/input/KeyTranslation.h"
#include "uia/input/QtKeys.h"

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
    EditorQt* const editor = window_.qtEditor();
    QQuickWindow* const view = editor ? editor->quickWindow() : nullptr;
    QQuickItem* const item = view ? view->activeFocusItem() : nullptr;
    if (!item) return false;
    // The clipboard follows the side that had the last key.
    qv::qt::setQtHasInput();

    // Straight to each item, not through the application, where a host's shortcuts and filters would see the key.
    QKeyEvent event = toKeyEvent(message, key);
    const auto offerTo = [&event](QObject& receiver) {
        event.accept();
        receiver.event(&event);
        return event.isAccepted();
    };
    if (offerTo(*item)) return true;

    // While the scene has the keyboard, the items around the focus item have their turn, as in Qt's own delivery.
    if (!editor->keyboardGrabEnabled()) return false;
    for (QQuickItem* outer = item->parentItem(); outer; outer = outer->parentItem())
        if (offerTo(*outer)) return true;
    return message.isDead;
}

} // namespace QV::AB
