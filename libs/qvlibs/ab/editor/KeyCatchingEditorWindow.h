#pragma once

#include "ab/editor/EditorWindow.h"
#include "ab/editor/KeyRouter.h"

namespace QV::PLATFORM {
class InputHook;
struct WheelMessage;
} // namespace QV::PLATFORM

namespace QV::AB {

/// An editor window that sees its keys and wheel notches before Qt does, so that the keys it has no use for can go
/// on to the host. All open windows share one hook. UI thread.
class KeyCatchingEditorWindow : public EditorWindow {
public:
    explicit KeyCatchingEditorWindow(std::unique_ptr<Editor> editor);
    ~KeyCatchingEditorWindow() override;

    bool onEvent(UIA::EventId id, void* payload, UIA::EventExtra extra) override;

private:
    static std::shared_ptr<PLATFORM::InputHook> sharedHook();
    static KeyCatchingEditorWindow* withHandle(UIA::WindowHandle handle);
    static bool onKey(const PLATFORM::KeyMessage& message);
    static bool onWheel(const PLATFORM::WheelMessage& message);
    static bool onFocusLost(UIA::WindowHandle handle);

    KeyRouter keyRouter_{*this};
    std::shared_ptr<PLATFORM::InputHook> hook_; ///< Held while the window is open.
};

} // namespace QV::AB
