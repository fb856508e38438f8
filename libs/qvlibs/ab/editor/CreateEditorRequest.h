#pragma once

#include "ab/editor/Editor.h"

#include <memory>

namespace QV::AB {

/// The payload of `EventCreateEditor`.
struct CreateEditorRequest {
    IInstrument* instrument = nullptr;
    std::unique_ptr<Editor> editor{}; ///< The application's answer; it stays null when there can be no editor.
};

} // namespace QV::AB
