/*
 * Creates, places, shows and destroys a window, split between Qt, which works in logical units,
 * and direct requests to the X server in device pixels. A hidden top-level window is placed
 * through Qt, a child or a shown window through the server. `initialPosition_` links the methods:
 * the constructor, `move` and `hide` set it, `applyInitialPosition` hands it to Qt, and `show`
 * drops it.
 */
#include "platform/desktop/window/NativeWindow.h"

#include "platform/desktop/Screens.h"
#include "platform/desktop/window/MessageWindow.h"
#include "platform/desktop/x11/Connection.h"

#include <QGuiApplication>

namespace QV::PLATFORM {

namespace {

constexpr Size defaultSize{640, 480};

Qt::WindowFlags flagsFor(const WindowOptions& options) {
    Qt::WindowFlags flags = options.isTool ? Qt::Tool : Qt::Window;
    flags.setFlag(Qt::FramelessWindowHint, options.isFrameless);
    flags.setFlag(Qt::WindowStaysOnTopHint, options.isTopmost);
    flags.setFlag(Qt::WindowDoesNotAcceptFocus, !options.takesFocus);
    return flags;
}

// At a ratio of 1.5, 300 x 150 pixels become 200 x 100. An empty size still gives 1 x 1.
QSize toQt(Size size, float pixelRatio) {
    const Size logical = scaled(size, 1 / pixelRatio);
    return QSize(logical.width, logical.height).expandedTo({1, 1});
}

/// Qt scales each screen about its own corner.
QPoint toQtScreenPosition(Point position) {
    // On a screen that begins at x = 1920 with a ratio of 2, x = 2120 becomes 1920 + 200 / 2 =
    // 2020.
    Point corner;
    for (const Screen& screen : screens()) {
        if (screen.bounds.contains(position)) corner = screen.bounds.topLeft();
    }
    const Point logical = corner + scaled(position - corner, 1 / pixelRatioAt(position));
    return {logical.x, logical.y};
}

/// Qt asks the window manager to resize in steps of its pixel ratio, rounded.
void allowEverySize(WindowHandle window) {
    // The flag that says the hints hold resize steps; without it a window manager ignores them.
    constexpr std::uint32_t stepsGiven = 1 << 6;
    auto hints = X11::readProperty(window, "WM_NORMAL_HINTS");
    if (hints.empty() || !(hints.front() & stepsGiven)) return;
    hints.front() &= ~stepsGiven;
    X11::writeProperty(window, "WM_NORMAL_HINTS", "WM_SIZE_HINTS", hints);
}

} // namespace

NativeWindow::NativeWindow(const WindowOptions& options, Receiver receiver)
    : window_(new MessageWindow(options.acceptsDrops)) {
    window_->setFlags(flagsFor(options));
    // The format counts only when the native window is created, which `winId` does below.
    if (options.isTranslucent) {
        QSurfaceFormat format = window_->requestedFormat();
        format.setAlphaBufferSize(8);
        window_->setFormat(format);
    }
    if (options.isChild) {
        window_->setParent(qtWindowFor(options.parent));
    } else if (options.parent) {
        // Window managers relate top-level windows to each other, so a child given as the parent
        // stands for its own top-level window.
        window_->setTransientParent(qtWindowFor(topLevelWindow(options.parent)));
    }

    // Before the window exists, so that it is born in its place.
    const Size size = options.size.value_or(defaultSize);
    if (!options.isChild) initialPosition_ = options.position;
    // The window's own ratio may be another screen's, so a known position decides.
    window_->resize(toQt(size, initialPosition_ ? pixelRatioAt(*initialPosition_) : pixelRatio()));
    applyInitialPosition();

    handle_ = window_->winId();
    // Two strings, each closed by a null: the instance name, then the class name.
    X11::writeText(handle_, "WM_CLASS", "STRING",
                   options.className + '\0' + QCoreApplication::applicationName().toStdString() + '\0');
    if (options.isChild) moveWindow(handle_, options.position.value_or(Point{}));

    // Qt's size may be a pixel off at a fractional ratio.
    resizeWindow(handle_, size);
    window_->startReporting(std::move(receiver));
}

// Qt may be in the middle of an event for the window, so only the native part goes at once.
NativeWindow::~NativeWindow() {
    // Null once Qt has deleted the window, as it does along with a parent object.
    if (window_) {
        window_->retire();
        window_->deleteLater();
    }
    if (foreignParent_) foreignParent_->deleteLater();
}

QWindow* NativeWindow::qtWindowFor(WindowHandle window) {
    if (QWindow* own = MessageWindow::qtWindowOf(window); own || !window) return own;
    // Deferred, as `window_` may still be a child of the old wrapper, and a QObject takes its
    // children with it.
    if (foreignParent_) foreignParent_->deleteLater();
    foreignParent_ = QWindow::fromWinId(window);
    return foreignParent_;
}

float NativeWindow::pixelRatio() const {
    return static_cast<float>(window_->devicePixelRatio());
}

void NativeWindow::show(bool activate) {
    window_->setProperty("_q_showWithoutActivating", !activate);
    initialPosition_.reset();
    window_->setVisible(true);
}

// The frame is measured while it is still there: a window at (104, 130) in a frame of 4 pixels
// left and 30 on top gives (100, 100).
void NativeWindow::hide() {
    // A window manager places a window anew each time that it appears.
    if (window_->isTopLevel() && window_->isVisible())
        initialPosition_ = frameMargins(handle_).around(windowRect(handle_)).topLeft();
    window_->setVisible(false);
    applyInitialPosition();
}

void NativeWindow::setParent(WindowHandle parent) {
    window_->setParent(qtWindowFor(parent));
}

bool NativeWindow::awaitsWindowManager() const {
    return window_->isTopLevel() && !window_->isVisible();
}

void NativeWindow::applyInitialPosition() {
    if (initialPosition_) window_->setFramePosition(toQtScreenPosition(*initialPosition_));
}

void NativeWindow::move(Point position) {
    if (!awaitsWindowManager()) return moveWindow(handle_, position);
    initialPosition_ = position;
    applyInitialPosition();
}

void NativeWindow::resize(Size size) {
    if (awaitsWindowManager()) {
        window_->resize(toQt(size, pixelRatio()));
        applyInitialPosition();
    }
    // Done before the request, or the window manager may round the size to a step.
    allowEverySize(handle_);
    resizeWindow(handle_, size);
}

void NativeWindow::setSizeLimits(std::optional<Size> minimum, std::optional<Size> maximum) {
    // A QWindow's default maximum, so a missing limit lifts an earlier one.
    constexpr int unlimited = (1 << 24) - 1;
    // Qt's limits include the menu bar: 400 x 300 with a menu of 20 pixels at a ratio of 2 gives
    // 200 x 160.
    const auto withMenu = [this](Size size) { return toQt({size.width, size.height + menuHeight()}, pixelRatio()); };
    window_->setMinimumSize(minimum ? withMenu(*minimum) : QSize(0, 0));
    window_->setMaximumSize(maximum ? withMenu(*maximum) : QSize(unlimited, unlimited));
}

void NativeWindow::setMenu(QMenu* menu) {
    window_->setMenu(menu);
}

std::int32_t NativeWindow::menuHeight() const {
    return window_->menuHeight();
}

void NativeWindow::setReportNonClientClicks(bool enabled) {
    window_->setReportNonClientClicks(enabled);
}

void NativeWindow::invalidate(Rect area) {
    window_->invalidate(area);
}

void NativeWindow::paintNow() {
    window_->paint();
}

void NativeWindow::present(const QImage& image) {
    window_->present(image);
}

} // namespace QV::PLATFORM
