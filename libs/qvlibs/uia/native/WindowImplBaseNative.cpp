/*
 * Carries out a window's requests on its native window: parent, title, icon, cursor, state,
 * placement and focus. The title, the modified mark and the cursor are kept here, so that the
 * shown title can be rebuilt and the cursor applied again. A placement is read and written as the
 * normal outline plus a state, so that a maximized window keeps the place it returns to.
 */
#include "uia/native/WindowImplBaseNative.h"

#include "platform/desktop/Screens.h"
#include "qt/InputState.h"
#include "uia/graphics/Monitors.h"
#include "uia/windows/Window.h"

#include <QCursor>
#include <QIcon>

#include <algorithm>

namespace QV::UIA::DETAIL {

using State = WindowPlacement::State;

WindowImplBaseNative::WindowImplBaseNative(Window& owner, WindowHandle handle) : WindowImpl(owner), handle_(handle) {}

WindowImplBaseNative::~WindowImplBaseNative() {
    // The override cursor belongs to the whole program, so a window that set one takes it back
    // before it goes.
    WindowImplBaseNative::resetCursor();
}

void WindowImplBaseNative::setParent(Window& parent) {
    setNativeParent(parent);
    PLATFORM::reparentWindow(handle_, parent.nativeHandle());
}

void WindowImplBaseNative::setNativeParent(const Window& parent) {
    // A parent without an implementation leaves `parent_` empty.
    parent_ = parent.impl() ? parent.impl()->shared_from_this() : nullptr;
}

void WindowImplBaseNative::setTitle(std::string_view title) {
    title_ = title;
    showTitle();
}

void WindowImplBaseNative::setModified(bool modified) {
    if (modified == modified_) return;
    // Fetches a title that was never set through `setTitle`, so that the star can be added and
    // taken off again: "Song" becomes "Song*" and then "Song". It is not read while the mark is
    // on, or the star would become part of the title.
    if (title_.empty() && !modified_) title_ = PLATFORM::windowTitle(handle_);
    modified_ = modified;
    showTitle();
}

void WindowImplBaseNative::showTitle() const {
    PLATFORM::setWindowTitle(handle_, modified_ ? title_ + '*' : title_);
}

void WindowImplBaseNative::setIcon(const std::string& resource) {
    constexpr std::int32_t bigSide = 32;
    constexpr std::int32_t smallSide = 16;
    const QIcon icon(QString::fromStdString(resource));
    const auto imageOf = [&](std::int32_t side) {
        // At one and a half times `standardDpi` the side of 32 becomes 48 pixels. The ratio of 1.0
        // below keeps Qt from scaling once more.
        const std::int32_t pixels = PLATFORM::scaled(side, static_cast<float>(dpi()) / standardDpi);
        return icon.pixmap({pixels, pixels}, 1.0).toImage();
    };
    const QImage sizes[] = {imageOf(bigSide), imageOf(smallSide)};
    // When the big image cannot be had, the window keeps the icon it has.
    if (!sizes[0].isNull()) PLATFORM::setWindowIcon(handle_, sizes);
}

void WindowImplBaseNative::setCursor(const QCursor& cursor) {
    cursor_ = std::make_unique<QCursor>(cursor);
    reapplyCursor();
}

void WindowImplBaseNative::reapplyCursor() const {
    if (cursor_) qv::qt::setOverrideCursor(cursor_.get());
}

void WindowImplBaseNative::resetCursor() {
    // A window that has set no cursor leaves the override alone, as it may be another window's.
    if (std::exchange(cursor_, nullptr)) qv::qt::setOverrideCursor(nullptr);
}

void WindowImplBaseNative::setState(SizeState state) {
    // Comes first, to note the normal rectangle before the state changes it.
    trackNormalRect();
    show(true);
    PLATFORM::setWindowState(handle_, state);
    if (state == SizeState::Normal) applyDeferredNormalRect();
}

// A minimized window comes back as it was, which may be maximized.
void WindowImplBaseNative::restore() {
    isMinimized() ? PLATFORM::setWindowVisible(handle_, true) : setState(SizeState::Normal);
}

WindowPlacement WindowImplBaseNative::placement() const {
    // The first match wins: a window both minimized and maximized is stored as minimized, a hidden
    // one as hidden.
    const State state = !isVisible()    ? State::Hidden
                        : isMinimized() ? State::Minimized
                        : isMaximized() ? State::Maximized
                                        : State::Normal;
    const WindowLayer layer = PLATFORM::windowLayer(handle_);
    const auto above = PLATFORM::windowsAbove(handle_);
    // Counts the windows from the start of the list up to the first in another layer. With two of
    // the same layer ahead of it the result is 2; without such a window it is the length of the
    // list.
    const auto otherLayer =
        std::ranges::find_if(above, [&](WindowHandle window) { return PLATFORM::windowLayer(window) != layer; });
    const Outline normal = normalOutline();
    return {state,
            normal.of(Area::Outer).topLeft(),
            normal.client.size(),
            PLATFORM::minimizedPosition(handle_),
            layer,
            static_cast<std::int32_t>(otherLayer - above.begin())};
}

void WindowImplBaseNative::setPlacement(const WindowPlacement& placement) {
    const MonitorLayout& monitors = monitorLayout();
    // Taken before anything is changed, since the steps below need the old outline both as a
    // fallback and for the width of the frame.
    const Outline normal = normalOutline();

    Size size = placement.clientSize;
    const Size largest = monitors.virtualBounds().size();
    // An empty size, or one larger than all monitors together, gives way to the present normal
    // size. On a single monitor of 1920 by 1080 a stored 2560 by 1080 is dropped.
    if (size.width <= 0 || size.height <= 0 || size.width > largest.width || size.height > largest.height)
        size = normal.client.size();
    // The stored size is that of the client area, while the position is that of the frame, so the
    // frame is added here.
    const Size outerSize = normal.frame.around(Rect::at({}, size)).size();

    Point position = placement.position;
    if (position.x < WindowPlacement::lowestCoordinate || position.y < WindowPlacement::lowestCoordinate) {
        position = normal.of(Area::Outer).topLeft();
    } else if (!monitors.monitorAt(position).valid && !monitors.monitorAt(position + Point{outerSize.width, 0}).valid) {
        // Neither top corner is on a monitor, perhaps because one was unplugged. On a single
        // monitor from 0 to 1920, a window 800 wide at x 2000 is moved, while one at 1800 stays.
        position = monitors.monitorFor(position).workRect.topLeft();
    }

    // The rectangle goes before the state, so that a window about to be maximized or minimized
    // already has its place to return to.
    setNormalRectInPixels(Rect::at(position, outerSize), Area::Outer);
    if (placement.minimizedPosition) PLATFORM::setMinimizedPosition(handle_, *placement.minimizedPosition);
    switch (placement.state) {
    case State::Hidden: show(false); break;
    case State::Normal: setState(SizeState::Normal); break;
    case State::Minimized: minimize(); break;
    case State::Maximized: maximize(); break;
    }

    // The window manager has not acted yet, so the change of state has noted the old place.
    normal_.client = normal.clientFor(Rect::at(position, outerSize), Area::Outer);
}

std::uint32_t WindowImplBaseNative::dpi() const {
    // Follows the monitor that the window is on now: a pixel ratio of 2 gives twice `standardDpi`.
    return static_cast<std::uint32_t>(
        PLATFORM::scaled(standardDpi, PLATFORM::pixelRatioAt(PLATFORM::screenOrigin(handle_))));
}

bool WindowImplBaseNative::focusTopLevel() {
    // Focus goes to the top-level window around this one, which matters for a child. The result is
    // true whether or not the system grants it.
    PLATFORM::focusWindow(PLATFORM::topLevelWindow(handle_));
    return true;
}

} // namespace QV::UIA::DETAIL
