/*
 * Joins two roles in one object: a window that the host opens, sizes and closes, and the
 * controller that the editor calls back. Requests from both sides meet in the size fields and the
 * open flag, which the methods share without locking.
 */
#pragma once

#include "ab/editor/EditorController.h"
#include "uia/windows/Window.h"

#include <memory>

class QWindow;

namespace qv::qt {
class EmbeddedWindow;
}

namespace QV::UIA {
struct TimerEntry;
}

namespace QV::AB {

class EditorQt;

/// Owns an editor, and keeps its Qt window inside the host's window while it is open. UI thread.
class EditorWindow : public UIA::Window, public EditorController {
public:
    explicit EditorWindow(std::unique_ptr<Editor> editor);
    // Defined in the source file, because deleting embedded_ needs the complete type.
    ~EditorWindow() override;

    Editor* editor() const override { return editor_.get(); }
    UIA::Window& window() override { return *this; }

    /// Null unless the editor is of that kind.
    EditorQt* qtEditor() const;

    bool open(UIA::WindowHandle hostWindow) override;
    void close() override;
    void idle() override {}
    void update() override;
    void invalidate() override;
    void setKeyboardFocus(bool wanted) override;
    UIA::Point position() const override { return Window::position(UIA::Area::Outer); }

    void setSize(UIA::Size size) override;
    void requestResize(UIA::Size size) override;
    void requestHostSize() override;
    void afterSizeChange() override;
    UIA::Size currentSize() const override;

    bool onEvent(UIA::EventId id, void* payload, UIA::EventExtra extra) override;

private:
    QWindow* qtWindow() const;
    bool attachQtWindow(UIA::WindowHandle hostWindow);
    void adoptQtWindow(QWindow& qtWindow);
    void removeTimer();
    void refreshContent();
    bool answerSizeLimits(UIA::SizeLimits& limits) const;
    bool answerPreferredSize(UIA::Size& size) const;

    // Made in the constructor and never replaced, so it is used without a null test.
    const std::unique_ptr<qv::qt::EmbeddedWindow> embedded_;
    std::unique_ptr<Editor> editor_;
    // The last size asked for; refreshContent() does nothing unless both sides are above zero.
    UIA::Size requestedSize_;
    // The last size that afterSizeChange() saw, in device pixels.
    UIA::Size reportedSize_;
    // Null unless a Qt window is adopted.
    const UIA::TimerEntry* timer_ = nullptr;
    bool open_ = false;
};

} // namespace QV::AB
