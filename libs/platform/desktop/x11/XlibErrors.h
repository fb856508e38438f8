#pragma once

namespace QV::PLATFORM::X11 {

/// Keeps the errors of Qt's own connection from Xlib's error handler, which is the host's and by default ends the
/// process. The graphics driver causes them when a host destroys its window with the editor still drawing in it.
/// Does nothing without a display.
void ignoreXlibErrorsOfQt();

} // namespace QV::PLATFORM::X11
