#pragma once

namespace QV::PLATFORM {

/// Makes sure that the process has a Qt application while this object lives. A host's application is used and never
/// deleted; otherwise one is made that leaves the host's process as it found it, on X11 when a display answers and
/// offscreen when none does. UI thread only.
class GuiApplication {
public:
    GuiApplication();
    ~GuiApplication();
    GuiApplication(const GuiApplication&) = delete;
    GuiApplication& operator=(const GuiApplication&) = delete;

    /// Whether the process has a widget application on an X11 display.
    static bool hasDisplay();
};

} // namespace QV::PLATFORM
