/*
 * Translates what happens to a `QWindow` into messages for one receiver, and shows a canvas of
 * device pixels in it. Qt events, application signals and a filter on the X connection all end in
 * `report`, which is silent before `startReporting` and after `retire`. The receiver may retire or
 * delete the window from within a message, so code that goes on after `report` must look at its
 * answer. Painting runs from `invalidate` or an expose event through `paint`, which has the
 * receiver draw, to `flush`.
 */
#include "platform/desktop/window/MessageWindow.h"

#include "platform/desktop/SleepWatcher.h"
#include "platform/desktop/input/InputHook.h"
#include "platform/desktop/input/Pointer.h"
#include "platform/desktop/thread/EventLoop.h"
#include "platform/desktop/window/MenuBar.h"
#include "platform/desktop/window/NonClientClicks.h"
#include "platform/desktop/x11/Connection.h"
#include "platform/desktop/x11/EventFilter.h"
#include "platform/desktop/x11/RawInput.h"

#include <QBackingStore>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QtEvents>

namespace QV::PLATFORM {

MessageWindow::MessageWindow(bool acceptsDrops) : acceptsDrops_(acceptsDrops) {}

MessageWindow::~MessageWindow() {
    onGone();
}

QWindow* MessageWindow::qtWindowOf(WindowHandle handle) {
    for (QWindow* window : QGuiApplication::allWindows()) {
        // The platform handle is checked first because `winId()` would create a native window for
        // a `QWindow` that has none.
        if (window->handle() && window->type() != Qt::ForeignWindow && window->winId() == handle) return window;
    }
    return nullptr;
}

void MessageWindow::startReporting(NativeWindow::Receiver receiver) {
    receiver_ = std::move(receiver);
    pixelRatio_ = static_cast<float>(devicePixelRatio());
    watchApplication();
    watchServer();
    if (isTopLevel())
        sleepWatcher_ = std::make_unique<SleepWatcher>([this](bool suspending) { report(PowerChanged{suspending}); });
}

void MessageWindow::watchApplication() {
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this] {
        const bool active = isTopLevel() && isActive();
        // Focus also moves between windows without changing this one's state, so only a real
        // change is reported.
        if (std::exchange(wasActive_, active) != active) report(ActivationChanged{active});
    });
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (isTopLevel()) report(ApplicationActivationChanged{state == Qt::ApplicationActive});
    });
    connect(this, &QWindow::screenChanged, this, &MessageWindow::checkPixelRatio);

    const auto displaysChanged = [this] {
        if (isTopLevel()) report(DisplaysChanged{});
    };
    const auto watchScreen = [this, displaysChanged](const QScreen* screen) {
        connect(screen, &QScreen::geometryChanged, this, displaysChanged);
        connect(screen, &QScreen::availableGeometryChanged, this, displaysChanged);
        connect(screen, &QScreen::logicalDotsPerInchChanged, this, &MessageWindow::checkPixelRatio);
    };
    std::ranges::for_each(QGuiApplication::screens(), watchScreen);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, watchScreen);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, displaysChanged);
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, displaysChanged);
}

// Qt's key events have lost the unshifted key, and it has no event for raw motion or for a window destroyed under it.
void MessageWindow::watchServer() {
    keyHook_ = std::make_unique<InputHook>([this](const KeyMessage& key) { return reportKey(key); });
    // The handle is taken now, because `winId()` on a window that has lost its native one would
    // create another.
    serverFilter_ = std::make_unique<X11::EventFilter>([this, handle = winId()](const xcb_generic_event_t& event) {
        if (X11::typeOf(event) == XCB_DESTROY_NOTIFY) {
            if (X11::eventAs<xcb_destroy_notify_event_t>(event).window == handle) report(WindowDestroyed{});
        } else if (QGuiApplication::focusWindow() == this) {
            if (const auto motion = X11::readRawMotion(event)) report(*motion);
        }
        return false;
    });
}

void MessageWindow::retire() {
    // Cleared first, so that nothing the teardown below sets off, `destroy()` included, reaches
    // the receiver.
    receiver_ = nullptr;
    keyHook_.reset();
    serverFilter_.reset();
    nonClientClicks_.reset();
    sleepWatcher_.reset();
    menuBar_.reset();
    backingStore_.reset();
    // When the receiver retires the window in answer to `WindowDestroyed`, `onGone` has set the
    // flag already and the native window is not destroyed a second time.
    if (!std::exchange(isGoing_, true)) destroy();
}

void MessageWindow::onGone() {
    isGoing_ = true;
    report(WindowDestroyed{});
}

// Answers whether the window still exists and has a receiver afterwards. A handler that throws is
// logged and does not change the answer.
bool MessageWindow::report(WindowMessage& message) {
    if (!receiver_) return false;
    const QPointer self = this;
    // The receiver is copied because `retire` clears the member, possibly while the handler is
    // still running.
    reportingFailure([receiver = receiver_, &message] { receiver(message); });
    return self && receiver_;
}

bool MessageWindow::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::Close:
        // Ignored so that Qt leaves the window open; closing is up to the receiver.
        event->ignore();
        report(CloseRequested{});
        break;
    case QEvent::PlatformSurface:
        if (static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() != QPlatformSurfaceEvent::SurfaceCreated)
            onGone();
        break;
    case QEvent::Move: report(WindowMoved{}); break;
    case QEvent::Resize:
    case QEvent::WindowStateChange: onResize(); break;
    case QEvent::Expose: onExpose(); break;
    case QEvent::UpdateRequest: paint(); break;
    case QEvent::FocusIn:
    case QEvent::FocusOut: report(FocusChanged{event->type() == QEvent::FocusIn}); break;
    case QEvent::WindowBlocked:
    case QEvent::WindowUnblocked:
        isBlocked_ = event->type() == QEvent::WindowBlocked;
        // A blocked window gets no more mouse input from Qt, so the release of a button now held
        // may not arrive.
        if (isBlocked_) report(InputCancelled{});
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: reportButton(*static_cast<QMouseEvent*>(event)); break;
    case QEvent::MouseMove:
    case QEvent::Enter: reportMove(*static_cast<QSinglePointEvent*>(event)); break;
    // A leave event carries no position, so the server is asked for the current one.
    case QEvent::Leave: report(PointerLeft{pointerInClientArea()}); break;
    case QEvent::Wheel: reportWheel(*static_cast<QWheelEvent*>(event)); break;
    case QEvent::DragMove: reportDrag(*static_cast<QDropEvent*>(event), DragMessage::Phase::Over); break;
    case QEvent::Drop: reportDrag(*static_cast<QDropEvent*>(event), DragMessage::Phase::Drop); break;
    case QEvent::DragLeave: reportDragLeave(); break;
    default: return QWindow::event(event);
    }
    return true;
}

void MessageWindow::checkPixelRatio() {
    // Stored before the report, so the receiver finds the new ratio in place: going from 1 to 1.25
    // reports 1 as the previous one. A move between screens of equal ratio reports nothing.
    const float previous = std::exchange(pixelRatio_, static_cast<float>(devicePixelRatio()));
    if (previous != pixelRatio_) report(PixelRatioChanged{previous});
}

void MessageWindow::setMenu(QMenu* menu) {
    if (menuBar_ && menuBar_->menu() == menu) return;
    menuBar_.reset();
    if (menu) menuBar_ = std::make_unique<MenuBar>(*this, menu, [this](WindowMessage& message) { report(message); });
}

std::int32_t MessageWindow::menuHeight() const {
    return menuBar_ ? scaled(menuBar_->height(), pixelRatio_) : 0;
}

void MessageWindow::setReportNonClientClicks(bool enabled) {
    if (!enabled) return nonClientClicks_.reset();
    if (nonClientClicks_) return;
    nonClientClicks_ =
        std::make_unique<NonClientClicks>(*this, [this](const NonClientButtonMessage& message) { report(message); });
}

Point MessageWindow::pointerInClientArea() const {
    // The client area begins below the menu. With the pointer at (500, 400), the window at (100,
    // 100) and a menu of 30 pixels, this gives (400, 270).
    return pointerPosition() - screenOrigin(winId()) - Point{0, menuHeight()};
}

void MessageWindow::onResize() {
    if (menuBar_) menuBar_->setWidth(width());
    report(WindowResized{});
}

void MessageWindow::onExpose() {
    uncovered_ = true;
    paint();
}

void MessageWindow::invalidate(Rect area) {
    if (area.isEmpty()) return;
    // Grows to the bounding rectangle: 10 by 10 squares at (0, 0) and (90, 90) together make 100
    // by 100. `requestUpdate` leads to `paint` by way of an `UpdateRequest` event.
    invalid_ |= QRect(area.left, area.top, area.width(), area.height());
    requestUpdate();
}

void MessageWindow::present(const QImage& image) {
    // Stays set from here on: `paint` then neither resizes the canvas nor asks the receiver to
    // draw.
    isPresenting_ = true;
    canvas_ = image;
    onExpose();
}

void MessageWindow::paint() {
    // Returning before the pending areas are taken keeps them for a later call.
    if (!isExposed() || !receiver_) return;
    const Size size = windowRect(winId()).size();
    const QRect client(0, 0, size.width, size.height - menuHeight());
    if (!isPresenting_ && canvas_.size() != client.size()) {
        canvas_ =
            QImage(client.size(), format().hasAlpha() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
        canvas_.fill(Qt::transparent);
        // A new canvas holds nothing of the old picture, so all of it must be drawn.
        uncovered_ = true;
    }

    // Both are taken before the report, so that an `invalidate` from within the receiver's drawing
    // counts for the next round and is not wiped out.
    const bool uncovered = std::exchange(uncovered_, false);
    const QRect invalid = std::exchange(invalid_, {});
    const QRect area = uncovered ? client : invalid & client;
    if (area.isEmpty()) return;
    const Rect request = Rect::at({area.x(), area.y()}, {area.width(), area.height()});
    // If the report answers false, the window may be deleted, and no member may be touched any
    // more.
    if (isPresenting_ || report(PaintRequested{&canvas_, request, uncovered})) flush(area);
}

// The canvas has one pixel for each of the device, whereas the backing store counts in Qt's units.
void MessageWindow::flush(const QRect& area) {
    const qreal shrink = 1 / devicePixelRatio();
    // A point is moved down by the menu first and scaled second: at ratio 2 with a menu of 40
    // pixels, canvas point (100, 100) lands on (50, 70). Aligned rectangles round outwards, so
    // pixels on a fractional edge are included.
    const QTransform toQt = QTransform::fromScale(shrink, shrink).translate(0, menuHeight());
    const QRect qtArea = toQt.mapRect(QRectF(area)).toAlignedRect();

    if (!backingStore_) backingStore_ = std::make_unique<QBackingStore>(this);
    // Uniting with the pixel at the origin adds the menu's strip to the size. At ratio 2 with a
    // menu of 40, a canvas of 800 by 560 maps to 400 by 280 starting at y 20, which makes the
    // store 400 by 300.
    backingStore_->resize(toQt.mapRect(QRectF(canvas_.rect())).toAlignedRect().united({0, 0, 1, 1}).size());
    backingStore_->beginPaint(qtArea);
    {
        // The inner block ends the painter before `endPaint`, as Qt requires.
        QPainter painter(backingStore_->paintDevice());
        painter.setClipRect(qtArea);
        // Replaces the old pixels, alpha included; the default mode would blend a translucent
        // canvas over the previous frame.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.setTransform(toQt);
        painter.drawImage(0, 0, canvas_);
    }
    backingStore_->endPaint();
    backingStore_->flush(qtArea);
}

} // namespace QV::PLATFORM
