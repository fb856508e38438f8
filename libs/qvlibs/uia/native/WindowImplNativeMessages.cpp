/*
 * Handles the messages of a native window, turning them into events for its owner or, for
 * displays, power and application activation, into calls on the application. Messages arrive one
 * at a time through `handleMessage`. Geometry is brought up to date before the events that depend
 * on it, so handlers see current values. Several handlers ask for the size limits again, as the
 * owner's answer may have changed.
 */
#include "uia/native/WindowImplNative.h"

#include "uia/app/Application.h"
#include "uia/drag/DropTarget.h"
#include "uia/graphics/Monitors.h"
#include "uia/windows/Window.h"

namespace QV::UIA::DETAIL {

namespace {

// Does nothing while there is no application object.
void tellApplication(EventId id) {
    EmptyRecord empty;
    if (Application* application = Application::instance()) application->sendEvent(id, &empty);
}

} // namespace

// The lock also keeps the object alive while a handler runs, since closing can release the owner's
// reference.
void WindowImplNative::handleMessage(PLATFORM::WindowMessage& message) {
    // Empty while this object is being deleted.
    if (const auto self = weak_from_this().lock()) std::visit([this](auto& each) { on(each); }, message);
}

void WindowImplNative::on(PLATFORM::CloseRequested) {
    // The window closes unless a handler sets this to false.
    bool allow = true;
    dispatchEvent(EventCloseRequest, &allow);
    if (allow) destroy();
}

void WindowImplNative::on(PLATFORM::WindowResized) {
    trackNormalRect();
    SizeState state = PLATFORM::windowState(nativeHandle());
    dispatchEvent(EventSizeState, &state);
    applySizeLimits();
}

void WindowImplNative::on(PLATFORM::ActivationChanged message) {
    if (!message.active) {
        dispatchEvent(EventDeactivated);
        return;
    }
    // With no other window above it, an activated window also counts as raised.
    if (PLATFORM::windowsAbove(nativeHandle()).empty()) dispatchEvent(EventRaised);
    dispatchEvent(EventActivated);
    applySizeLimits();
}

void WindowImplNative::on(PLATFORM::InputCancelled) {
    // Capture is given up before the owner hears of the lost focus.
    mouse_.loseCapture();
    dispatchEvent(EventFocusLost);
}

void WindowImplNative::on(PLATFORM::PixelRatioChanged message) {
    if (!dpiAware_) return;
    // Keeps the size in DIP the same. `scale()` is already the new ratio, so 1200 pixels going
    // from 1.5 to 2 become 1600. Child windows are left to their parents.
    if (!hasNativeParent() && isNormal())
        setSizeInPixels(scaled(sizeInPixels(Area::Client), scale() / message.previousRatio), Area::Client);
    float pictureScale = integerScale();
    dispatchEvent(EventDpiChanged, &pictureScale);
    invalidate();
}

void WindowImplNative::on(const PLATFORM::PaintRequested& message) {
    // The frame is known by now, so the outer size can be converted. `resizeNative` clears the
    // value, which keeps later paints from repeating this.
    if (wantedOuterSize_) setSizeInPixels(*wantedOuterSize_, Area::Outer);
    trackNormalRect();

    paintContext_.beginPaint(*message.canvas, message.area, integerScale(), scale());
    if (message.uncovered && backgroundColour_) paintContext_.fill(*backgroundColour_);
    dispatchEvent(EventPaint, static_cast<DeviceContext*>(&paintContext_));
    paintContext_.endPaint();
}

void WindowImplNative::on(PLATFORM::MenuAboutToShow message) {
    HMenu menu(message.menu);
    // The menu as a whole is offered first; a handler that takes it makes the queries for single
    // items unnecessary.
    if (MenuEvent whole{HMenu::noCommand, &menu}; dispatchEvent(EventMenuAboutToPopUp, &whole, true)) return;

    for (std::int32_t position = 0; position < menu.itemCount(); ++position) {
        if (menu.itemKind(position) != HMenu::ItemKind::Command) continue;
        MenuEvent item{menu.itemId(position), &menu};
        // If nobody answers for the zoom command, it is available only in the normal state.
        if (!dispatchEvent(EventUpdateCommandItem, &item, true) && item.command == zoomCommand) item.enable(isNormal());
    }
}

void WindowImplNative::on(PLATFORM::MenuCommand message) {
    CommandEvent event{message.command};
    dispatchEvent(EventCommand, &event, true);
}

void WindowImplNative::on(PLATFORM::ApplicationActivationChanged message) {
    tellApplication(message.active ? EventApplicationActivated : EventApplicationDeactivated);
}

void WindowImplNative::on(PLATFORM::DisplaysChanged) {
    // Without a monitor list there is nothing to refresh, and the application is not told.
    if (!monitorsBuilt()) return;
    // Refreshed before the event, so its handlers read the new layout.
    refreshMonitors();
    tellApplication(EventDisplaysChanged);
}

void WindowImplNative::on(PLATFORM::PowerChanged message) {
    if (Application* application = Application::instance())
        message.suspending ? application->onSuspend() : application->onResume();
}

void WindowImplNative::on(const PLATFORM::PointerMoved& message) {
    reapplyCursor();
    mouse_.onMove(message);
}

void WindowImplNative::on(PLATFORM::DragMessage& message) {
    // The owner may already be gone while the drag goes on.
    if (owner()) handleDragMessage(*owner(), message);
}

} // namespace QV::UIA::DETAIL
