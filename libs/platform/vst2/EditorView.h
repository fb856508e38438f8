#pragma once

#include "platform/vst2/Protocol.h"

namespace QV::PLATFORM::VST2 {

/// A plug-in's editor as the host drives it.
class EditorView {
public:
    struct Key {
        std::int32_t character = 0;
        std::uint8_t virtualKey = 0;
        std::uint8_t modifiers = 0;
    };

    virtual ~EditorView() = default;

    /// The editor's bounds, in storage that outlives the call; null when it has none.
    virtual EditorRect* rect() = 0;

    /// `parentWindow` is the host's X11 window id.
    virtual bool open(std::uintptr_t parentWindow) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual void idle() {}

    /// True when the key was used.
    virtual bool onKeyDown(const Key&) { return false; }
    virtual bool onKeyUp(const Key&) { return false; }
};

} // namespace QV::PLATFORM::VST2
