#include "uia/windows/Window.h"

namespace QV::UIA {

void Window::setCursor(const QCursor& cursor) {
    if (impl()) impl()->setCursor(cursor);
}

void Window::resetCursor() {
    if (impl()) impl()->resetCursor();
}

void Window::setSize(Size newSize, Area area) {
    if (impl() && newSize != size(area)) impl()->setSize(newSize, area);
}

void Window::invalidate() {
    if (impl()) impl()->invalidate();
}

void Window::focus() {
    if (impl()) impl()->setFocus();
}

void Window::close() {
    if (impl()) impl()->destroy();
}

bool Window::updateLayered(const Picture& picture) {
    return impl() && isLayered() && impl()->updateLayered(picture);
}

} // namespace QV::UIA
