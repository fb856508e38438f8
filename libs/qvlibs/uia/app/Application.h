#pragma once

#include "uia/app/IApplication.h"
#include "uia/events/EventTimerManager.h"
#include "uia/menus/AcceleratorManagerImplMap.h"
#include "uia/menus/HMenu.h"

#include <string>

namespace QV::UIA {

class Window;

namespace DETAIL {
class ImplApplication;
}

/// The root event target and the owner of the framework's process-wide services. It needs a Qt application when it
/// is made. UI thread only, except for `post`.
class Application : public EventTarget, public IApplication {
public:
    Application();
    ~Application() override;

    /// The module's application; null when there is none, or a headless one.
    static Application* instance();

    /// Hands every event to `routeEvent`, with the address of a copy of the main window's pointer as `extra`.
    bool sendEvent(EventId id, void* payload = nullptr, EventExtra extra = 0) override;
    virtual bool routeEvent(EventId id, void* payload, EventExtra extra) { return onEvent(id, payload, extra); }

    /// Handles `quitCommand`, which a handler of `EventQuitRequest` may veto.
    bool onEvent(EventId id, void* payload, EventExtra extra) override;

    /// The program that hosts this application, as far as it knows.
    virtual std::string hostName() const { return "Standalone"; }
    virtual std::string hostVersion() const { return {}; }

    /// The machine is about to sleep, or has woken. Each top-level framework window reports it.
    virtual void onSuspend() {}
    virtual void onResume() {}

    void setModule(AppModule* module) override { module_ = module; }
    std::int32_t run() override;
    bool start() override;
    void stop(bool created) override;
    bool requestQuit() override;
    void post(std::function<void()> call) override;
    void setTimerBasePeriod(std::int32_t periodMs) override { timers_.setBasePeriod(periodMs); }
    std::int32_t timerBasePeriod() const override { return timers_.basePeriod(); }
    TimerHandle executeAfter(std::chrono::microseconds delay, std::function<void()> call) override;
    void cancelExecuteAfter(TimerHandle handle) override;

    AppModule* appModule() const { return module_; }
    bool quitRequested() const { return quitRequested_; }
    HMenuBar& menuBar() { return menuBar_; }
    AcceleratorManagerImpl& accelerators() { return accelerators_; }

    /// The window of a standalone program that quitting closes. Not owned; null in a plug-in.
    Window* mainWindow() const { return mainWindow_; }
    void setMainWindow(Window* window) { mainWindow_ = window; }

private:
    AppModule* module_ = nullptr;
    Window* mainWindow_ = nullptr;
    bool quitRequested_ = false;
    HMenuBar menuBar_;
    AcceleratorManagerImplMap accelerators_;
    EventTimerManager timers_;
    std::unique_ptr<DETAIL::ImplApplication> impl_;
};

} // namespace QV::UIA
