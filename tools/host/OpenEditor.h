#pragma once

#include "host/Instance.h"
#include "host/Window.h"

namespace QV::HOST {

/// The size that the plug-in gives for its editor, which need not be open; nothing when it has no editor.
std::optional<Extent> editorSize(const Instance& plugIn);

/// A plug-in's editor, open in a window of the host's for as long as this object lives. The window follows the
/// plug-in's requests for another size.
class OpenEditor {
public:
    /// In `inside`, a child of `window`, when it is given, as hosts that frame their editors do. Throws
    /// `std::runtime_error` when the plug-in refuses.
    OpenEditor(Instance& plugIn, Window& window, std::uintptr_t inside = 0);
    ~OpenEditor();
    OpenEditor(const OpenEditor&) = delete;
    OpenEditor& operator=(const OpenEditor&) = delete;

    /// What a host does many times a second. The editor's callbacks arrive meanwhile.
    void idle();

private:
    Instance& plugIn_;
    Window& window_;
};

} // namespace QV::HOST
