#pragma once

#include "uia/events/EventId.h"
#include "uia/windows/WindowTypes.h"

#include <memory>
#include <string>
#include <string_view>

class QCursor;

namespace QV::UIA {
class HMenu;
class Picture;
class Window;
} // namespace QV::UIA

namespace QV::UIA::DETAIL {

/// What a `Window` forwards to. An operation that a kind of window lacks does nothing and answers zero. Geometry is in
/// DIP unless an operation says otherwise. UI thread only.
///
/// The window shares it only with the calls that are under way, so a handler may close or delete its window.
class WindowImpl : public std::enable_shared_from_this<WindowImpl> {
public:
    explicit WindowImpl(Window& owner) : owner_(&owner) {}
    virtual ~WindowImpl() = default;

    /// Null once the window has let go of this object.
    Window* owner() const { return owner_; }
    void forgetOwner() { owner_ = nullptr; }

    /// Sends the event to the owner and, when that leaves it and `propagate` is set, to the application.
    bool dispatchEvent(EventId id, void* payload = nullptr, bool propagate = false);

    virtual WindowHandle nativeHandle() const = 0;
    virtual void setParent(Window&) {}
    virtual void destroy() {}

    virtual void setTitle(std::string_view) {}
    /// A modified window has an asterisk after its title.
    virtual void setModified(bool) {}
    /// The window takes the menu over, and shows its items as a menu bar.
    virtual void setMenu(HMenu&) {}
    /// From an image or icon file, normally among the module's resources. One that cannot be read changes nothing.
    virtual void setIcon(const std::string& /*resource*/) {}

    virtual void setCursor(const QCursor&) {}
    virtual void resetCursor() {}

    virtual bool isVisible() const { return false; }
    virtual void show(bool) {}
    virtual void raise() {}
    virtual void maximize() {}
    virtual void minimize() {}
    virtual void restore() {}
    virtual bool isMaximized() const { return false; }
    virtual bool isMinimized() const { return false; }
    bool isNormal() const { return !isMinimized() && !isMaximized(); }
    void zoomToPreferredSize();
    /// Also true when the owner has no preference.
    bool isAtPreferredSize();
    virtual WindowPlacement placement() const { return {}; }
    virtual void setPlacement(const WindowPlacement&) {}

    virtual void invalidate() {}
    virtual void invalidateRect(Rect) {}
    void invalidateRegion(const Region& region);
    /// Paints what is invalid now.
    virtual void update() {}
    virtual bool updateLayered(const Picture&) { return false; }

    virtual Rect rect(Area area, Unit unit = Unit::Dip) const = 0;
    virtual void setRect(Rect, Area, Unit = Unit::Dip) {}
    Point position(Area area, Unit unit = Unit::Dip) const { return rect(area, unit).topLeft(); }
    virtual void setPosition(Point position, Area area, Unit unit = Unit::Dip);
    Size size(Area area, Unit unit = Unit::Dip) const { return rect(area, unit).size(); }
    virtual void setSize(Size size, Area area, Unit unit = Unit::Dip);
    /// Where the window is when it is neither minimized nor maximized.
    virtual Rect normalRect(Area area, Unit unit = Unit::Dip) const { return rect(area, unit); }
    virtual void setNormalRect(Rect rect, Area area, Unit unit = Unit::Dip) { setRect(rect, area, unit); }

    Point positionInPixels(Area area) const { return position(area, Unit::Pixels); }
    void setPositionInPixels(Point position, Area area) { setPosition(position, area, Unit::Pixels); }
    Size sizeInPixels(Area area) const { return size(area, Unit::Pixels); }
    void setSizeInPixels(Size size, Area area) { setSize(size, area, Unit::Pixels); }
    Rect normalRectInPixels(Area area) const { return normalRect(area, Unit::Pixels); }
    void setNormalRectInPixels(Rect rect, Area area) { setNormalRect(rect, area, Unit::Pixels); }

    Point clientPointToDip(Point pixels) const { return scaled(pixels, 1 / scale()); }

    /// Screen coordinates are device pixels.
    virtual Point clientPointToScreen(Point point) const { return point; }
    virtual Point screenPointToClient(Point point) const { return point; }
    virtual Rect clientRectToScreen(Rect rect) const { return rect; }

    virtual bool isDpiAware() const { return false; }
    virtual std::uint32_t dpi() const { return 0; }
    /// Device pixels per DIP.
    virtual float scale() const { return 1; }
    /// Picture pixels per DIP.
    virtual float integerScale() const { return 1; }

    virtual void setFocus() {}
    virtual bool focusTopLevel() { return false; }
    /// Whether `EventMouseButton` also tells of clicks on the frame and the menu bar, in pixels from the client area's
    /// corner, and of presses on a child window, at `MouseButtonEvent::onChild`.
    virtual void setReportNonClientClicks(bool) {}

    /// Whether a character typed with Alt may be an accelerator.
    virtual void setSysCharAccelerators(bool) {}

private:
    std::optional<Size> preferredSize();

    Window* owner_;
};

} // namespace QV::UIA::DETAIL
