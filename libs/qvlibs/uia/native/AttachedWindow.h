#pragma once

#include "uia/native/WindowImplBaseNative.h"
#include "uia/windows/Window.h"

namespace QV::UIA {

/// Puts `window` over a native window that somebody else made and keeps.
inline void createWindowImplBase(Window& window, WindowHandle handle) {
    window.setImpl(std::make_shared<DETAIL::WindowImplBaseNative>(window, handle));
}

/// A foreign window, such as the one that a host offers for the editor. It is left untouched, by `close` too.
class AttachedWindow : public Window {
public:
    explicit AttachedWindow(WindowHandle handle) { createWindowImplBase(*this, handle); }
};

} // namespace QV::UIA
