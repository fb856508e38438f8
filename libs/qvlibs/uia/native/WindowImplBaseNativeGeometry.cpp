/*
 * Converts between the rectangles that callers use, client or outer and in DIP or pixels, and the
 * native window's own, which includes its menu bar and is offset by the parent's. The setters
 * reduce their input to a client rectangle or size in device pixels. A window in its normal state
 * is changed at once. For any other state the rectangle waits in `normal_`, and `trackNormalRect`
 * applies it once the window is normal again.
 */
#include "uia/native/WindowImplBaseNative.h"

#include "uia/graphics/Monitors.h"

#include <algorithm>
#include <utility>

namespace QV::UIA::DETAIL {

// Zero when the parent is gone or is not a `WindowImplBaseNative`.
std::int32_t WindowImplBaseNative::parentMenuHeight() const {
    const auto parent = std::dynamic_pointer_cast<const WindowImplBaseNative>(parent_.lock());
    return parent ? parent->menuHeight() : 0;
}

// With a native top of 50, a parent menu of 20 and an own menu of 30, the client top is 50 - 20 +
// 30 = 60, and the frame's top margin grows by 30.
WindowImplBaseNative::Outline WindowImplBaseNative::currentOutline() const {
    const Rect native = PLATFORM::windowRect(handle_);
    Outline outline{Rect::at(native.topLeft() - Point{0, parentMenuHeight()}, native.size()),
                    PLATFORM::frameMargins(handle_)};
    outline.client.top += menuHeight();
    outline.frame.top += menuHeight();
    return outline;
}

// Outer values are in the parent's units, which for the screen are pixels.
float WindowImplBaseNative::pixelsPer(Unit unit, Area area) const {
    if (unit == Unit::Pixels) return 1;
    if (area == Area::Client) return scale();
    // An outer size in DIP uses the parent's scale, say 1.5, and plain pixels when there is no
    // DPI-aware parent.
    const auto parent = parent_.lock();
    return parent && parent->isDpiAware() ? parent->scale() : 1;
}

// The inverse of `currentOutline`: client top 60 with a parent menu of 20 and an own menu of 30
// gives native top 50.
void WindowImplBaseNative::moveClient(Point position) {
    moveNative(position + Point{0, parentMenuHeight() - menuHeight()});
}

void WindowImplBaseNative::resizeClient(Size size) {
    resizeNative({size.width, size.height + menuHeight()});
}

Rect WindowImplBaseNative::rect(Area area, Unit unit) const {
    return scaled(currentOutline().of(area), 1 / pixelsPer(unit, area));
}

Rect WindowImplBaseNative::normalRect(Area area, Unit unit) const {
    return scaled(normalOutline().of(area), 1 / pixelsPer(unit, area));
}

void WindowImplBaseNative::setNormalRect(Rect rect, Area area, Unit unit) {
    const Rect client = normalOutline().clientFor(scaled(rect, pixelsPer(unit, area)), area);
    if (!isNormal()) return deferNormalRect(client);
    resizeClient(client.size());
    moveClient(client.topLeft());
}

void WindowImplBaseNative::setRect(Rect rect, Area area, Unit unit) {
    setNormalRect(rect, area, unit);
    // A deferred rectangle changes nothing on the native window yet, so the owner is told here.
    if (!isNormal()) announceNormalSize();
}

void WindowImplBaseNative::setPosition(Point position, Area area, Unit unit) {
    const Outline normal = normalOutline();
    const Rect outer = normal.of(Area::Outer);
    // Turns the asked corner into the outer one: a client corner of (100, 100) inside margins of 8
    // left and 30 top gives (92, 70).
    Point corner = scaled(position, pixelsPer(unit, area)) - (normal.of(area).topLeft() - outer.topLeft());
    // Only windows without a native parent are held to the monitors, since a child's position
    // counts from its parent.
    if (!hasNativeParent())
        corner = monitorLayout().keepOnScreen(corner, std::max(MonitorLayout::reachableWidth, outer.width()));

    const Rect client = normal.clientFor(Rect::at(corner, outer.size()), Area::Outer);
    isNormal() ? moveClient(client.topLeft()) : deferNormalRect(client);
}

void WindowImplBaseNative::setSize(Size size, Area area, Unit unit) {
    const Outline normal = normalOutline();
    // The corner of the asked area stays put, and the frame comes off an outer size: 816 x 638
    // with margins of 8, 30, 8 and 8 leaves a client of 800 x 600.
    const Rect client =
        normal.clientFor(Rect::at(normal.of(area).topLeft(), scaled(size, pixelsPer(unit, area))), area);
    if (isNormal()) return resizeClient(client.size());
    deferNormalRect(client);
    announceNormalSize();
}

void WindowImplBaseNative::announceNormalSize() {
    SizeState state = SizeState::Normal;
    dispatchEvent(EventSizeState, &state);
}

void WindowImplBaseNative::deferNormalRect(Rect client) {
    normal_.client = client;
    normalRectDeferred_ = true;
}

void WindowImplBaseNative::applyDeferredNormalRect() {
    // Clearing the flag on the way in applies a deferred rectangle once; later calls of
    // `trackNormalRect` record again.
    if (!std::exchange(normalRectDeferred_, false)) return;
    resizeClient(normal_.client.size());
    moveClient(normal_.client.topLeft());
}

void WindowImplBaseNative::trackNormalRect() {
    // Read first: the window manager announces a new state before it moves the window.
    const Outline outline = currentOutline();
    if (!isNormal()) return;
    // The deferred rectangle wins over the measured one, which would otherwise overwrite what was
    // asked for in the meantime.
    if (normalRectDeferred_) return applyDeferredNormalRect();
    normal_ = outline;
}

Point WindowImplBaseNative::clientPointToScreen(Point point) const {
    return PLATFORM::screenOrigin(handle_) + Point{0, menuHeight()} + scaled(point, scale());
}

Point WindowImplBaseNative::screenPointToClient(Point point) const {
    // Both points are in screen pixels, so the difference is in pixels from the client's corner
    // and still has to become DIP.
    return clientPointToDip(point - clientPointToScreen({}));
}

Rect WindowImplBaseNative::clientRectToScreen(Rect rect) const {
    const Rect pixels = scaled(rect, scale());
    return Rect::at(clientPointToScreen({}) + pixels.topLeft(), pixels.size());
}

} // namespace QV::UIA::DETAIL
