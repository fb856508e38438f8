#pragma once

#include "uia/windows/WindowImpl.h"

#include <string>

namespace QV::UIA::DETAIL {

/// The operations that work on any native window, whoever owns it. Those on a top-level window are requests to the
/// window manager, and show in the answers once it has acted.
class WindowImplBaseNative : public WindowImpl {
public:
    explicit WindowImplBaseNative(Window& owner, WindowHandle handle = 0);
    ~WindowImplBaseNative() override;

    void attach(WindowHandle handle) { handle_ = handle; }
    WindowHandle nativeHandle() const override { return handle_; }
    void setParent(Window& parent) override;
    /// A window that somebody else made is theirs to destroy.
    void destroy() override {}

    void setTitle(std::string_view title) override;
    void setModified(bool modified) override;
    void setIcon(const std::string& resource) override;
    void setCursor(const QCursor& cursor) override;
    void resetCursor() override;

    bool isVisible() const override { return PLATFORM::isWindowVisible(handle_); }
    void show(bool visible) override { PLATFORM::setWindowVisible(handle_, visible); }
    void raise() override { PLATFORM::raiseWindow(handle_); }
    void maximize() override { setState(SizeState::Maximized); }
    void minimize() override { setState(SizeState::Minimized); }
    void restore() override;
    bool isMaximized() const override { return PLATFORM::windowState(handle_) == SizeState::Maximized; }
    bool isMinimized() const override { return PLATFORM::windowState(handle_) == SizeState::Minimized; }
    WindowPlacement placement() const override;
    void setPlacement(const WindowPlacement& placement) override;

    void invalidate() override { invalidatePixels(Rect::at({}, sizeInPixels(Area::Client))); }
    void invalidateRect(Rect area) override { invalidatePixels(scaled(area, scale())); }

    Rect rect(Area area, Unit unit = Unit::Dip) const override;
    void setRect(Rect rect, Area area, Unit unit = Unit::Dip) override;
    void setPosition(Point position, Area area, Unit unit = Unit::Dip) override;
    void setSize(Size size, Area area, Unit unit = Unit::Dip) override;
    Rect normalRect(Area area, Unit unit = Unit::Dip) const override;
    void setNormalRect(Rect rect, Area area, Unit unit = Unit::Dip) override;

    Point clientPointToScreen(Point point) const override;
    Point screenPointToClient(Point point) const override;
    Rect clientRectToScreen(Rect rect) const override;

    std::uint32_t dpi() const override;

    void setFocus() override { PLATFORM::focusWindow(handle_); }
    bool focusTopLevel() override;

    /// The part of the native window above the client area.
    virtual std::int32_t menuHeight() const { return 0; }

protected:
    /// In the terms of `PLATFORM::windowRect`.
    virtual void moveNative(Point position) { PLATFORM::moveWindow(handle_, position); }
    virtual void resizeNative(Size size) { PLATFORM::resizeWindow(handle_, size); }
    virtual void invalidatePixels(Rect area) { PLATFORM::exposeWindow(handle_, area); }

    void setNativeParent(const Window& parent);
    bool hasNativeParent() const { return PLATFORM::parentWindow(handle_) != 0; }
    std::int32_t parentMenuHeight() const;

    /// Another window may have replaced the application's cursor.
    void reapplyCursor() const;

    /// To be called when the window has moved or changed its size or state.
    void trackNormalRect();

private:
    /// Where a window is, in device pixels.
    struct Outline {
        Rect client;
        PLATFORM::Margins frame; ///< The menu bar included.

        Rect of(Area area) const { return area == Area::Client ? client : frame.around(client); }
        Rect clientFor(Rect rect, Area area) const { return area == Area::Client ? rect : frame.inside(rect); }
    };

    Outline currentOutline() const;
    Outline normalOutline() const { return isNormal() ? currentOutline() : normal_; }
    float pixelsPer(Unit unit, Area area) const;
    void moveClient(Point position);
    void resizeClient(Size size);
    void deferNormalRect(Rect client);
    void applyDeferredNormalRect();
    void announceNormalSize();
    void setState(SizeState state);
    void showTitle() const;

    WindowHandle handle_;
    std::weak_ptr<const WindowImpl> parent_;
    std::unique_ptr<QCursor> cursor_;
    std::string title_;
    bool modified_ = false;

    /// The window manager does not tell where a maximized window will return to, nor let anybody change it.
    Outline normal_;
    bool normalRectDeferred_ = false;
};

} // namespace QV::UIA::DETAIL
