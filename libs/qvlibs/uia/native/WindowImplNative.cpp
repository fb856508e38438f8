/*
 * Creates native windows for framework windows and manages their parent, menu, size limits and
 * end. `createNativeWindow` checks the request, installs the implementation in its `Window` and
 * only then calls `create`, which sends events to that owner. The base class does the geometry and
 * comes back through `moveNative` and `resizeNative` in device pixels. Event handlers may destroy
 * the window at almost any point, so methods hold a reference to themselves and test `native_`
 * again after dispatching.
 */
#include "uia/native/WindowImplNative.h"

#include "platform/desktop/GuiApplication.h"
#include "platform/desktop/Screens.h"
#include "platform/desktop/window/NativeWindow.h"
#include "uia/app/Framework.h"
#include "uia/graphics/Monitors.h"
#include "uia/graphics/Picture.h"
#include "uia/menus/HMenu.h"
#include "uia/windows/Window.h"

#include <QGuiApplication>
#include <QImage>
#include <QPalette>

#include <array>

namespace QV::UIA {

namespace {

// Upper bound for a side of the size limits, applied both in DIP and in pixels.
constexpr std::int32_t largestSide = 16000;

/// In the order of `WindowKind`.
constexpr std::array classNames{"QVNormalWindow", "QVFramelessWindow", "QVChildWindow", "QVVSTChildWindow",
                                "QVOverlayWindow"};

// 0 stands for no parent.
WindowHandle parentHandle(const WindowDescription& description) {
    return description.parent ? description.parent->nativeHandle() : 0;
}

/// Device pixels per DIP where the window is going to be.
float pixelRatioFor(const WindowDescription& description) {
    // `dpi()` is `standardDpi` times the scale, so the division gives the parent's scale back.
    // Without a parent, the monitor at the wanted position decides, or the one at the origin.
    if (parentHandle(description)) return static_cast<float>(description.parent->impl()->dpi()) / standardDpi;
    return PLATFORM::pixelRatioAt(description.position.value_or(Point{}));
}

PLATFORM::WindowOptions optionsFor(const WindowDescription& description, WindowKind kind, WindowStyle style) {
    PLATFORM::WindowOptions options{.className = classNames.at(static_cast<std::size_t>(kind)),
                                    .parent = parentHandle(description),
                                    .isChild = kind == WindowKind::Child || kind == WindowKind::VstChild,
                                    .isFrameless = kind == WindowKind::Frameless || kind == WindowKind::Overlay,
                                    .isTool = style.tool,
                                    .isTopmost = style.topmost,
                                    .isTranslucent = description.layered,
                                    .takesFocus = kind != WindowKind::Overlay,
                                    .acceptsDrops = description.acceptsDrops,
                                    .position = description.position,
                                    .size = description.size};

    const float ratio = pixelRatioFor(description);
    // Only a client size in DIP is scaled here, and only for a DPI-aware window: 400 x 300 at a
    // ratio of 1.5 becomes 600 x 450. Other sizes pass unchanged.
    if (options.size && description.perMonitorDpi && description.sizeArea == Area::Client &&
        description.sizeUnit == Unit::Dip)
        options.size = scaled(*options.size, ratio);
    if (options.position && description.parent && description.positionUnit == Unit::Dip)
        options.position = scaled(*options.position, ratio);
    // A child's position counts from its parent, so it must not be shifted to fit a monitor.
    // Without a size, the width falls back to the least that has to stay reachable.
    if (options.position && !options.isChild) {
        const std::int32_t width = options.size ? options.size->width : MonitorLayout::reachableWidth;
        options.position = monitorLayout().keepOnScreen(*options.position, width);
    }
    return options;
}

} // namespace

bool createNativeWindow(Window& window, const WindowDescription& description, WindowKind kind, WindowStyle style) {
    // Refuses a window that already has an implementation, so an existing one is not replaced.
    if (window.impl() || !isInitialized() || !PLATFORM::GuiApplication::hasDisplay()) return false;
    const WindowHandle parent = parentHandle(description);
    // Child kinds need a parent because `create` dereferences it. The test comes before `setImpl`,
    // so a refusal leaves `window` unchanged.
    const bool needsParent = parent || kind == WindowKind::Child || kind == WindowKind::VstChild;
    if (needsParent && !PLATFORM::isWindow(parent)) return false;

    // Shared ownership is required: `destroy`, `raise` and the size methods call
    // `shared_from_this`.
    const auto impl = std::make_shared<DETAIL::WindowImplNative>(window, description);
    window.setImpl(impl);
    window.setParent(description.parent);
    window.setLayered(description.layered);
    impl->create(description, kind, style);
    return true;
}

namespace DETAIL {

WindowImplNative::WindowImplNative(Window& owner, const WindowDescription& description)
    : WindowImplBaseNative(owner), backgroundColour_(description.backgroundColour),
      dpiAware_(description.perMonitorDpi), usesIntegerScale_(description.integerScale) {
    // A colour of 0 selects the palette's base colour. No colour at all stays empty, and then
    // painting fills nothing.
    if (backgroundColour_ == 0u) backgroundColour_ = QGuiApplication::palette().base().color().rgb();
}

WindowImplNative::~WindowImplNative() = default;

void WindowImplNative::create(const WindowDescription& description, WindowKind kind, WindowStyle style) {
    PLATFORM::WindowOptions options = optionsFor(description, kind, style);
    if (options.isChild) {
        // The parent comes first, because `parentMenuHeight` looks it up. A child at (0, 0) under
        // a menu bar 20 pixels high is created at native top 20.
        setNativeParent(*description.parent);
        options.position = options.position.value_or(Point{}) + Point{0, parentMenuHeight()};
    } else if (description.sizeArea == Area::Outer) {
        // The size is applied again at the first paint, unless `resizeNative` drops it before
        // then.
        wantedOuterSize_ = description.size;
    }

    native_ = std::make_unique<PLATFORM::NativeWindow>(
        options, [this](PLATFORM::WindowMessage& message) { handleMessage(message); });
    // The base class works through this handle, so it has to be set before the title and the
    // opening event.
    attach(native_->handle());
    setTitle(description.title);
    dispatchEvent(EventWindowOpened);
    applySizeLimits();
    // Handlers of the opening event or of the limits query may have destroyed the window, hence
    // the new test of `native_`.
    if (native_ && style.visible) native_->show(options.takesFocus);
}

void WindowImplNative::destroy() {
    // Handlers, or the native window's own destruction message, can lead back here; only the first
    // call goes on.
    if (std::exchange(closing_, true)) return;
    // Keeps this object alive to the end of the function, as `setImpl(nullptr)` may release the
    // last other reference.
    const auto self = shared_from_this();
    // Sent first, while handlers can still use the native window and its handle.
    dispatchEvent(EventWindowClosed);
    native_.reset();
    attach(0);
    resetCursor();

    Window* const window = owner();
    if (!window) return;
    // The owner moves into this object and is deleted along with it, so callers that still hold a
    // reference can return through a living `Window`.
    if (window->autoDelete()) closedOwner_.reset(window);
    window->setImpl(nullptr);
}

void WindowImplNative::setParent(Window& parent) {
    setNativeParent(parent);
    // Before `create` has made the native window, recording the parent is enough: the description
    // supplies it at creation.
    if (native_) native_->setParent(parent.nativeHandle());
}

void WindowImplNative::setMenu(HMenu& menu) {
    if (!native_ || hasNativeParent()) return;
    // The client size is measured before the change and restored after it. If a menu bar of 20
    // pixels appears over a client 600 high, the native height becomes 620.
    const Size clientSize = sizeInPixels(Area::Client);
    const std::int32_t previousHeight = menuHeight();
    native_->setMenu(menu.handle());
    if (menuHeight() != previousHeight && isNormal()) setSizeInPixels(clientSize, Area::Client);
}

std::int32_t WindowImplNative::menuHeight() const {
    return native_ ? native_->menuHeight() : 0;
}

void WindowImplNative::setReportNonClientClicks(bool enabled) {
    if (native_) native_->setReportNonClientClicks(enabled);
}

void WindowImplNative::show(bool visible) {
    // The argument says whether to take the focus; here showing leaves it where it is.
    if (native_) visible ? native_->show(false) : native_->hide();
}

void WindowImplNative::raise() {
    const auto self = shared_from_this();
    WindowImplBaseNative::raise();
    if (hasNativeParent()) dispatchEvent(EventActivated);
    dispatchEvent(EventRaised);
}

void WindowImplNative::moveNative(Point position) {
    if (native_) native_->move(position);
}

// The limits first: the owner may have new ones, and the window manager would hold the window to the old.
void WindowImplNative::resizeNative(Size size) {
    // `applySizeLimits` may run a handler that destroys the window.
    const auto self = shared_from_this();
    // An explicit resize replaces the outer size that still waits for the frame.
    wantedOuterSize_.reset();
    applySizeLimits();
    if (native_) native_->resize(size);
}

void WindowImplNative::setFixedSize(std::optional<Size> size) {
    // A size with a side of zero or less lifts the restriction.
    fixedSize_ = size && size->width > 0 && size->height > 0 ? size : std::nullopt;
    // In the normal state `setSize` gets to `applySizeLimits` through `resizeNative`; lifting the
    // restriction has to call it directly.
    fixedSize_ ? setSize(*fixedSize_, Area::Client) : applySizeLimits();
}

void WindowImplNative::applySizeLimits() {
    const auto self = shared_from_this();
    // A fixed size is both minimum and maximum. Without one the owner is asked, and if nobody
    // handles the query there are no limits.
    SizeLimits limits{fixedSize_, fixedSize_};
    if (!fixedSize_ && !dispatchEvent(EventSizeLimitsQuery, &limits)) limits = {};

    const auto inPixels = [this](std::optional<Size> limit) -> std::optional<Size> {
        if (!limit) return {};
        const auto side = [this](std::int32_t dip) {
            // Clamped before scaling to bound the product, and after it to bound the result: at
            // 1.5, 800 becomes 1200, while 12000 becomes 18000 and is cut to 16000.
            return std::min(PLATFORM::scaled(std::min(dip, largestSide), scale()), largestSide);
        };
        return Size{side(limit->width), side(limit->height)};
    };
    if (native_) native_->setSizeLimits(inPixels(limits.minimum), inPixels(limits.maximum));
}

void WindowImplNative::invalidatePixels(Rect area) {
    if (native_) native_->invalidate(area);
}

void WindowImplNative::update() {
    if (native_) native_->paintNow();
}

bool WindowImplNative::updateLayered(const Picture& picture) {
    // An empty picture counts as done and leaves the window as it was.
    if (!native_ || picture.pixels().empty()) return true;
    // Goes straight to the native window, so no limits query is sent for each new picture.
    native_->resize(picture.size());
    native_->present(picture.image().convertToFormat(QImage::Format_ARGB32_Premultiplied));
    return true;
}

std::uint32_t WindowImplNative::dpi() const {
    return static_cast<std::uint32_t>(PLATFORM::scaled(standardDpi, scale()));
}

// Without DPI awareness the scale is 1, which makes DIP and device pixels the same. The same holds
// while there is no native window.
float WindowImplNative::scale() const {
    return dpiAware_ && native_ ? native_->pixelRatio() : 1;
}

} // namespace DETAIL

} // namespace QV::UIA
