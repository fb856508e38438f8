#include "uia/windows/WindowImpl.h"

#include "uia/app/Application.h"
#include "uia/windows/Window.h"

namespace QV::UIA::DETAIL {

bool WindowImpl::dispatchEvent(EventId id, void* payload, bool propagate) {
    if (!owner_) return false;
    if (owner_->sendEvent(id, payload, propagate)) return true;
    return propagate && Application::instance() && Application::instance()->sendEvent(id, payload);
}

std::optional<Size> WindowImpl::preferredSize() {
    Size answer;
    return dispatchEvent(EventPreferredSizeQuery, &answer) ? std::optional(answer) : std::nullopt;
}

void WindowImpl::zoomToPreferredSize() {
    if (!isNormal()) return;
    if (const auto preferred = preferredSize()) setSize(*preferred, Area::Client);
}

bool WindowImpl::isAtPreferredSize() {
    if (!isNormal()) return false;
    const auto preferred = preferredSize();
    return !preferred || *preferred == size(Area::Client);
}

void WindowImpl::invalidateRegion(const Region& region) {
    for (const Rect& part : region) {
        if (!part.isEmpty()) invalidateRect(part);
    }
}

void WindowImpl::setPosition(Point position, Area area, Unit unit) {
    setRect(Rect::at(position, size(area, unit)), area, unit);
}

void WindowImpl::setSize(Size size, Area area, Unit unit) {
    setRect(Rect::at(position(area, unit), size), area, unit);
}

} // namespace QV::UIA::DETAIL
