#include "platform/desktop/x11/XlibErrors.h"

#include <QGuiApplication>

// After Qt, whose names these macros would spoil.
#include <X11/Xlibint.h>

namespace QV::PLATFORM::X11 {

void ignoreXlibErrorsOfQt() {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->display()) return;

    // Unlike the handler, these converters belong to one connection. An error that they refuse goes no further.
    for (int code = BadRequest; code <= LastExtensionError; ++code)
        XESetWireToError(x11->display(), code, [](Display*, XErrorEvent*, xError*) { return False; });
}

} // namespace QV::PLATFORM::X11
