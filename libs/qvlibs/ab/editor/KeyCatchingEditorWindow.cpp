#include "ab/editor/KeyCatchingEditorWindow.h"

#include "ab/editor/Editor.h"
#include "platform/desktop/input/InputHook.h"
#include "platform/desktop/input/Pointer.h"
#include "uia/input/InputEvents.h"
#include "uia/input/KeyTranslation.h"

#include <algorithm>
#include <set>

namespace QV::AB {

namespace {

/// Never destroyed, because a host may exit with editors open.
std::set<KeyCatchingEditorWindow*>& keyCatchingWindows() {
    static auto* const windows = new std::set<KeyCatchingEditorWindow*>;
    return *windows;
}

} // namespace

KeyCatchingEditorWindow::KeyCatchingEditorWindow(std::unique_ptr<Editor> editor) : EditorWindow(std::move(editor)) {
    keyCatchingWindows().insert(this);
}

KeyCatchingEditorWindow::~KeyCatchingEditorWindow() {
    keyCatchingWindows().erase(this);
}

bool KeyCatchingEditorWindow::onEvent(UIA::EventId id, void* payload, UIA::EventExtra extra) {
    if (id == UIA::EventWindowOpened) hook_ = sharedHook();
    if (id == UIA::EventWindowClosed) hook_.reset();
    return EditorWindow::onEvent(id, payload, extra);
}

std::shared_ptr<PLATFORM::InputHook> KeyCatchingEditorWindow::sharedHook() {
    for (const KeyCatchingEditorWindow* window : keyCatchingWindows())
        if (window->hook_) return window->hook_;
    return std::make_shared<PLATFORM::InputHook>(onKey, onWheel, onFocusLost);
}

KeyCatchingEditorWindow* KeyCatchingEditorWindow::withHandle(UIA::WindowHandle handle) {
    const auto found = std::ranges::find(keyCatchingWindows(), handle, &UIA::Window::nativeHandle);
    return handle && found != keyCatchingWindows().end() ? *found : nullptr;
}

bool KeyCatchingEditorWindow::onKey(const PLATFORM::KeyMessage& message) {
    KeyCatchingEditorWindow* const window = withHandle(message.window);
    return window && window->keyRouter_.route(message);
}

bool KeyCatchingEditorWindow::onWheel(const PLATFORM::WheelMessage& message) {
    KeyCatchingEditorWindow* const window = withHandle(message.window);
    if (!window) return false;

    UIA::MouseWheelEvent event{.positionInPixels = message.screenPosition - PLATFORM::screenOrigin(message.window),
                               .modifiers = UIA::modifierBits(message.modifiers),
                               .delta = message.delta};
    return window->sendEvent(UIA::EventMouseWheel, &event);
}

// A window manager may answer a click on the editor by giving the focus to the host's window. Told of that, Qt would
// cancel the drag or close the menu that the click began. The keys keep coming while the pointer stays where it is.
bool KeyCatchingEditorWindow::onFocusLost(UIA::WindowHandle handle) {
    using namespace PLATFORM;
    return withHandle(handle) && topLevelWindow(focusedWindow()) == topLevelWindow(handle) &&
           Rect::at(screenOrigin(handle), windowRect(handle).size()).contains(pointerPosition());
}

} // namespace QV::AB
