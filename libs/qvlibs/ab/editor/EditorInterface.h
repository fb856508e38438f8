#pragma once

#include "ab/editor/KeyCatchingEditorWindow.h"
#include "ab/vst/IViewModes.h"
#include "platform/vst2/EditorView.h"

namespace QV::AB {
class InterfaceVST;
}

namespace QV::VST2 {

/// An editor as a VST 2 host sees it. Keys reach it through its own window, never through the host. UI thread.
class EditorInterface final : public PLATFORM::VST2::EditorView,
                              public AB::IViewModes,
                              public AB::KeyCatchingEditorWindow {
public:
    EditorInterface(std::unique_ptr<AB::Editor> editor, AB::InterfaceVST& binding, bool hostCanSizeWindow);
    ~EditorInterface() override;

    PLATFORM::VST2::EditorRect* rect() override;
    bool open(UIA::WindowHandle hostWindow) override;
    void close() override;
    bool isOpen() const override { return hostWindow_ != 0; }
    void idle() override { KeyCatchingEditorWindow::idle(); }

    std::optional<std::uint32_t> viewMode() const override;
    void requestViewMode(std::uint32_t mode) override;

    void requestResize(UIA::Size size) override;
    void requestHostSize() override;

private:
    void resizeHost(UIA::Size size);

    AB::InterfaceVST& binding_;
    const bool hostCanSizeWindow_;
    UIA::WindowHandle hostWindow_ = 0;
    PLATFORM::VST2::EditorRect rect_;
    UIA::Size sizeSentToHost_;
    bool answeringHost_ = false;
};

} // namespace QV::VST2
