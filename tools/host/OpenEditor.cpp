/*
 * Connects a plug-in's editor to a host window: sizes the window, opens the editor in it, passes
 * on its resize requests and drives both from idle.
 */
#include "host/OpenEditor.h"

#include <stdexcept>

namespace QV::HOST {

std::optional<Extent> editorSize(const Instance& plugIn) {
    const PLATFORM::VST2::EditorRect* rect = nullptr;
    if (!plugIn.dispatch(Opcode::GetEditorRect, 0, 0, &rect) || !rect) return {};
    return Extent{rect->right - rect->left, rect->bottom - rect->top};
}

OpenEditor::OpenEditor(Instance& plugIn, Window& window, std::uintptr_t inside) : plugIn_(plugIn), window_(window) {
    if (const auto size = editorSize(plugIn_)) window_.resize(*size);

    // Installed before the editor opens, so that a resize request made while opening reaches the
    // window.
    plugIn_.onSizeWindow([&window](std::int32_t width, std::int32_t height) { window.resize({width, height}); });
    const std::uintptr_t parent = inside ? inside : window_.id();
    if (!plugIn_.dispatch(Opcode::OpenEditor, 0, 0, reinterpret_cast<void*>(parent))) {
        // The destructor does not run after a throw, and a sizer left behind would refer to a
        // window that may be gone.
        plugIn_.onSizeWindow({});
        throw std::runtime_error("The plug-in opened no editor");
    }
    window_.show();
}

OpenEditor::~OpenEditor() {
    plugIn_.dispatch(Opcode::CloseEditor);
    plugIn_.onSizeWindow({});
}

void OpenEditor::idle() {
    window_.processEvents();
    plugIn_.dispatch(Opcode::IdleEditor);
}

} // namespace QV::HOST
