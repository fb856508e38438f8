#pragma once

#include "uia/events/EventTarget.h"
#include "uia/windows/WindowImpl.h"

namespace QV::UIA {

/// An event target that holds a window implementation. It exists before and after its native window.
class WindowBase : public EventTarget {
public:
    WindowBase() = default;
    ~WindowBase() override;
    WindowBase(const WindowBase&) = delete;
    WindowBase& operator=(const WindowBase&) = delete;

    /// Null before creation and after the native window has gone.
    DETAIL::WindowImpl* impl() const { return impl_.get(); }

    /// The previous implementation sends no further event.
    void setImpl(std::shared_ptr<DETAIL::WindowImpl> impl);

    Window* parent() const { return parent_; }
    void setParent(Window* parent) { parent_ = parent; }

    /// Set before creation on a window made with `new`: it is deleted after its native window has gone.
    void setAutoDelete(bool autoDelete) { autoDelete_ = autoDelete; }
    bool autoDelete() const { return autoDelete_; }

    /// Whether the window was created with an alpha value for each pixel.
    bool isLayered() const { return layered_; }
    void setLayered(bool layered) { layered_ = layered; }

private:
    std::shared_ptr<DETAIL::WindowImpl> impl_;
    Window* parent_ = nullptr;
    bool autoDelete_ = false;
    bool layered_ = false;
};

} // namespace QV::UIA
