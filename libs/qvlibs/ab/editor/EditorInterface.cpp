#include "ab/editor/EditorInterface.h"

#include "ab/editor/Editor.h"
#include "ab/editor/HostWindows.h"
#include "ab/vst/InterfaceVST.h"

#include <QScopedValueRollback>

namespace QV::VST2 {

EditorInterface::EditorInterface(std::unique_ptr<AB::Editor> editor, AB::InterfaceVST& binding, bool hostCanSizeWindow)
    : KeyCatchingEditorWindow(std::move(editor)), binding_(binding), hostCanSizeWindow_(hostCanSizeWindow) {}

EditorInterface::~EditorInterface() {
    close();
}

PLATFORM::VST2::EditorRect* EditorInterface::rect() {
    if (!editor()) return nullptr;

    UIA::Size size;
    if (editor()->followsWindowSize()) {
        const QScopedValueRollback answering(answeringHost_, true);
        afterSizeChange();
        size = currentSize();
    }
    if (size == UIA::Size{}) size = editor()->getSize();

    rect_.right = static_cast<std::int16_t>(rect_.left + size.width);
    rect_.bottom = static_cast<std::int16_t>(rect_.top + size.height);
    return &rect_;
}

bool EditorInterface::open(UIA::WindowHandle hostWindow) {
    if (!PLATFORM::isWindow(hostWindow)) return false;
    hostWindow_ = hostWindow;
    return KeyCatchingEditorWindow::open(hostWindow);
}

void EditorInterface::close() {
    hostWindow_ = 0;
    KeyCatchingEditorWindow::close();
}

std::optional<std::uint32_t> EditorInterface::viewMode() const {
    return editor() ? std::optional(static_cast<std::uint32_t>(editor()->RVXViewMode())) : std::nullopt;
}

void EditorInterface::requestViewMode(std::uint32_t mode) {
    if (editor()) editor()->setRVXViewMode(static_cast<AB::Editor::eRVXViewMode>(mode));
}

void EditorInterface::requestResize(UIA::Size size) {
    if (editor() && !editor()->followsWindowSize()) resizeHost(size);
    KeyCatchingEditorWindow::requestResize(size);
}

void EditorInterface::requestHostSize() {
    KeyCatchingEditorWindow::requestHostSize();
    const UIA::Size size = currentSize();

    // Hosts answer a resize by asking for the rectangle, which must not set off the same resize again.
    if (size != UIA::Size{} && !(answeringHost_ && size == sizeSentToHost_)) resizeHost(size);
}

void EditorInterface::resizeHost(UIA::Size size) {
    if (!hostWindow_) return;
    sizeSentToHost_ = size;

    const auto resizeDirectly = [size, window = hostWindow_] { AB::resizeHostParents(size, window); };
    if (hostCanSizeWindow_)
        binding_.requestWindowSize(size.width, size.height, resizeDirectly);
    else
        resizeDirectly();
}

} // namespace QV::VST2
