/*
 * Runs the standalone event loop and turns the quit command into a close of the main window.
 * Posted and delayed calls go to the implementation object, while the loop waits for events and
 * then lets the timers catch up. The loop ends once `quitRequested_` is set, by an accepted quit
 * command or by `requestQuit`.
 */
#include "uia/app/Application.h"

#include "platform/desktop/thread/EventLoop.h"
#include "uia/app/AppModule.h"
#include "uia/app/ImplApplication.h"
#include "uia/drag/WindowingDragDropDelegate.h"
#include "uia/graphics/Monitors.h"
#include "uia/windows/Window.h"

#include <utility>

namespace QV::UIA {

Application::Application() : impl_(std::make_unique<DETAIL::ImplApplication>()) {
    setDragDropDelegate(std::make_unique<DETAIL::WindowingDragDropDelegate>());
}

Application::~Application() = default;

Application* Application::instance() {
    const AppModule* module = AppModule::instance();
    return module ? dynamic_cast<Application*>(module->application()) : nullptr;
}

bool Application::sendEvent(EventId id, void* payload, EventExtra) {
    // The address passed on is that of this local, so `extra` is valid only during the call.
    Window* mainWindow = mainWindow_;
    return routeEvent(id, payload, reinterpret_cast<EventExtra>(&mainWindow));
}

bool Application::onEvent(EventId id, void* payload, EventExtra extra) {
    if (id != EventCommand || !payload || payloadAs<CommandEvent>(payload).command != quitCommand) return false;

    bool allow = true;
    // Goes through the virtual function, so an override can clear `allow`; this class leaves it
    // true.
    onEvent(EventQuitRequest, &allow, extra);
    if (!allow) return true;

    // Cleared before closing, so that code run by `close` no longer finds a main window.
    if (Window* window = std::exchange(mainWindow_, nullptr)) window->close();
    quitRequested_ = true;
    return true;
}

std::int32_t Application::run() {
    while (!quitRequested_) {
        PLATFORM::waitForEvents();
        timers_.catchUp();
    }
    // What was posted on the way out, the quit command among it.
    PLATFORM::processPendingEvents();
    return 0;
}

bool Application::start() {
    hasMonitors();
    return true;
}

void Application::stop(bool) {
    forgetMonitors();
}

bool Application::requestQuit() {
    quitRequested_ = true;
    // The window is looked up when the call runs, since it may have been unset by then.
    post([this] {
        CommandEvent quit{quitCommand};
        if (mainWindow_ && mainWindow_->impl()) mainWindow_->impl()->dispatchEvent(EventCommand, &quit, true);
    });
    return true;
}

void Application::post(std::function<void()> call) {
    impl_->post(std::move(call));
}

TimerHandle Application::executeAfter(std::chrono::microseconds delay, std::function<void()> call) {
    return impl_->executeAfter(delay, std::move(call));
}

void Application::cancelExecuteAfter(TimerHandle handle) {
    impl_->cancelExecuteAfter(handle);
}

} // namespace QV::UIA
