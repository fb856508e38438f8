/*
 * Joins a framework window to the native window made for it. Native messages enter at
 * `handleMessage`, which picks the `on` overload for their type; input goes on to `mouse_` and
 * `keyboard_`, and the rest updates the geometry, dispatches events or closes the window.
 * Instances must be owned by a `shared_ptr` and installed in their `Window` before `create` is
 * called. `destroy` ends that life for good.
 */
#pragma once

#include "platform/desktop/window/WindowMessages.h"
#include "uia/graphics/DeviceContextImpl.h"
#include "uia/input/KeyboardInput.h"
#include "uia/input/MouseInput.h"
#include "uia/native/WindowDescription.h"
#include "uia/native/WindowImplBaseNative.h"

namespace QV::PLATFORM {
class NativeWindow;
}

namespace QV::UIA::DETAIL {

/// A native window that the framework made. It turns the window's messages into events, and takes the window along
/// when it is deleted.
class WindowImplNative final : public WindowImplBaseNative {
public:
    // Only stores settings; the native window does not exist until `create`.
    WindowImplNative(Window& owner, const WindowDescription& description);
    // Defined in the source file, because `unique_ptr` needs the complete `NativeWindow` to delete
    // it.
    ~WindowImplNative() override;

    void create(const WindowDescription& description, WindowKind kind, WindowStyle style);
    // Ignores messages once the last shared reference is gone.
    void handleMessage(PLATFORM::WindowMessage& message);

    /// A client size in DIP that the user cannot change; it takes the place of `EventSizeLimitsQuery`.
    void setFixedSize(std::optional<Size> size);

    void setParent(Window& parent) override;
    void destroy() override;
    void setMenu(HMenu& menu) override;
    void show(bool visible) override;
    void raise() override;
    void update() override;
    bool updateLayered(const Picture& picture) override;
    bool isDpiAware() const override { return dpiAware_; }
    std::uint32_t dpi() const override;
    float scale() const override;
    // Rounds up, so 1.25 gives 2; without the option it is 1 at any scale.
    float integerScale() const override { return usesIntegerScale_ ? std::ceil(scale()) : 1; }
    void setReportNonClientClicks(bool enabled) override;
    void setSysCharAccelerators(bool enabled) override { keyboard_.setSysCharAccelerators(enabled); }
    std::int32_t menuHeight() const override;

private:
    void moveNative(Point position) override;
    void resizeNative(Size size) override;
    void invalidatePixels(Rect area) override;
    void applySizeLimits();

    // `std::visit` chooses among these overloads, so each type that `WindowMessage` can hold needs
    // one that accepts it.
    void on(PLATFORM::CloseRequested);
    // Also arrives when the native window goes without a call of `destroy`, so that the owner
    // still gets its closing event. A second call does nothing.
    void on(PLATFORM::WindowDestroyed) { destroy(); }
    void on(PLATFORM::WindowMoved) { trackNormalRect(); }
    void on(PLATFORM::WindowResized);
    void on(PLATFORM::ActivationChanged message);
    void on(PLATFORM::FocusChanged message) { dispatchEvent(message.focused ? EventFocusGained : EventFocusLost); }
    void on(PLATFORM::InputCancelled);
    void on(PLATFORM::PixelRatioChanged message);
    void on(const PLATFORM::PaintRequested& message);
    void on(PLATFORM::MenuAboutToShow message);
    void on(PLATFORM::MenuCommand message);
    void on(PLATFORM::ApplicationActivationChanged message);
    void on(PLATFORM::DisplaysChanged);
    void on(PLATFORM::PowerChanged message);
    void on(const PLATFORM::NonClientButtonMessage& message) { mouse_.onNonClientButton(message); }
    void on(const PLATFORM::ButtonMessage& message) { mouse_.onButton(message); }
    void on(const PLATFORM::PointerMoved& message);
    void on(const PLATFORM::PointerLeft& message) { mouse_.onLeave(message); }
    void on(const PLATFORM::WheelMessage& message) { mouse_.onWheel(message); }
    void on(const PLATFORM::RawMotionMessage& message) { mouse_.onRawMotion(message); }
    void on(const PLATFORM::KeyMessage& message) { keyboard_.onKey(message); }
    void on(PLATFORM::DragMessage& message);

    // Null before `create` and after `destroy`.
    std::unique_ptr<PLATFORM::NativeWindow> native_;
    std::unique_ptr<Window> closedOwner_; ///< A window that deletes itself, kept until the last call has returned.
    MouseInput mouse_{*this};
    KeyboardInput keyboard_{*this};
    DeviceContextImpl paintContext_;
    // Fills areas that a paint message reports as uncovered; empty means no fill.
    std::optional<std::uint32_t> backgroundColour_;
    // In DIP, with both sides above zero; empty leaves the limits to the owner.
    std::optional<Size> fixedSize_;
    std::optional<Size> wantedOuterSize_; ///< Waits for the frame, whose size is unknown until the window shows.
    // When false, `scale()` is 1 and changes of the pixel ratio are ignored.
    bool dpiAware_;
    bool usesIntegerScale_;
    // Set by the first `destroy` and not reset, so a closed object cannot be used for another
    // window.
    bool closing_ = false;
};

} // namespace QV::UIA::DETAIL
