#pragma once

#include "uia/windows/WindowImpl.h"

#include <QPointer>

class QWindow;

namespace QV::UIA {

/// Presents a Qt window, which somebody else owns, shows and sizes, as a framework window.
class AttachedWindowQtImpl final : public DETAIL::WindowImpl {
public:
    explicit AttachedWindowQtImpl(Window& owner, QWindow* qtWindow = nullptr);
    ~AttachedWindowQtImpl() override;

    QWindow* qtWindow() const;
    void setQtWindow(QWindow* qtWindow);

    WindowHandle nativeHandle() const override;
    bool isVisible() const override;

    /// The Qt window's geometry, whatever is asked for.
    Rect rect(Area area, Unit unit = Unit::Dip) const override;
    Point clientPointToScreen(Point point) const override;

    bool isDpiAware() const override { return true; }
    std::uint32_t dpi() const override;
    float scale() const override;
    float integerScale() const override { return scale(); }

    void setFocus() override;

    /// Only while the Qt window has the focus.
    bool focusTopLevel() override;

private:
    QPointer<QWindow> qtWindow_;
};

} // namespace QV::UIA
