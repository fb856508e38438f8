#pragma once

#include "uia/windows/WindowTypes.h"

namespace QV::UIA {
class Window;
}

namespace QV::AB {

class Editor;

/// The window that shows an editor, as that editor and the host's side drive it. UI thread.
class EditorController {
public:
    virtual ~EditorController() = default;

    /// Null when the window was given none.
    virtual Editor* editor() const = 0;
    virtual UIA::Window& window() = 0;

    /// Shows the editor inside a window of the host's. An editor that is open already moves there.
    virtual bool open(UIA::WindowHandle hostWindow) = 0;
    virtual void close() = 0;

    virtual void idle() = 0;
    virtual void update() = 0;
    virtual void invalidate() = 0;
    virtual void setKeyboardFocus(bool wanted) = 0;
    virtual UIA::Point position() const = 0;

    /// Passes a size from the host's side on to the editor.
    virtual void setSize(UIA::Size size) = 0;
    /// The editor would like another size.
    virtual void requestResize(UIA::Size size) = 0;
    /// Makes the native window, and the host's, match the editor.
    virtual void requestHostSize() = 0;
    void resendHostSize() { requestHostSize(); }

    /// For an editor that follows its window's size: brings the host up to date, and tells the editor of a change.
    virtual void afterSizeChange() = 0;

    /// Of the native window, in device pixels; 0 × 0 while there is none.
    virtual UIA::Size currentSize() const = 0;
};

} // namespace QV::AB
