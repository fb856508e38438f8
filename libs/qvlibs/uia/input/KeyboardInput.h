#pragma once

#include "platform/desktop/input/InputMessages.h"
#include "uia/input/Keys.h"
#include "uia/windows/WindowImpl.h"

namespace QV::UIA::DETAIL {

/// Turns a window's key messages into its keyboard events, which go on to the application when the window leaves
/// them. In a standalone program a key that nobody handles, neither as a key nor as text, may be an accelerator.
class KeyboardInput {
public:
    explicit KeyboardInput(WindowImpl& window) : window_(window) {}

    void onKey(const PLATFORM::KeyMessage& message);
    void setSysCharAccelerators(bool enabled) { sysCharAccelerators_ = enabled; }

private:
    void onPress(const PLATFORM::KeyMessage& message);
    void onRelease(const PLATFORM::KeyMessage& message);

    /// The key when it is left over for the accelerators, else 0.
    KeyCode sendKeyDown(const PLATFORM::KeyMessage& message);
    bool sendCharacters(std::string_view text);
    void checkModifiers(const PLATFORM::KeyMessage& message);
    bool runAccelerator(KeyCode key);

    WindowImpl& window_;
    Modifiers lastModifiers_ = 0;
    bool sysCharAccelerators_ = false;
};

} // namespace QV::UIA::DETAIL
