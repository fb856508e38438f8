#pragma once

#include "uia/windows/WindowBase.h"

namespace QV::PLATFORM {
struct KeyMessage;
}

namespace QV::UIA {

/// A window as the program sees it: what happens to it arrives as events. Without an implementation every operation
/// does nothing and answers zero. UI thread only.
class Window : public WindowBase {
public:
    virtual void setCursor(const QCursor& cursor);
    virtual void resetCursor();

    /// True keeps the framework from turning a key into events.
    virtual bool interceptKeyMessage(const PLATFORM::KeyMessage&) { return false; }

    WindowHandle nativeHandle() const { return impl() ? impl()->nativeHandle() : 0; }
    Point position(Area area) const { return impl() ? impl()->position(area) : Point{}; }
    Size size(Area area) const { return impl() ? impl()->size(area) : Size{}; }
    Size sizeInPixels(Area area) const { return impl() ? impl()->sizeInPixels(area) : Size{}; }
    bool isDpiAware() const { return impl() && impl()->isDpiAware(); }

    void setSize(Size newSize, Area area);
    void invalidate();
    void focus();

    /// Destroys the native window. A window that deletes itself is gone when this returns.
    void close();

    /// Gives a layered window its pixels; false for any other.
    bool updateLayered(const Picture& picture);
};

} // namespace QV::UIA
