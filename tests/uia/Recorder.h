#pragma once

#include "platform/desktop/thread/EventLoop.h"
#include "support/WaitUntil.h"
#include "uia/app/AppModule.h"
#include "uia/events/EventTarget.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace QV::TEST {

/// Processes the UI thread's events until the condition holds.
template <typename Condition>
[[nodiscard]] bool pumpUntil(Condition&& condition) {
    return waitUntil([&] {
        PLATFORM::processPendingEvents();
        return condition();
    });
}

/// A module whose application the test attaches.
struct PlainModule : UIA::AppModule {
    bool createApplication() override { return false; }
    void destroyApplication(bool) override { releaseApplication(); }
};

/// An event target of any class that notes what reaches it and lets the test answer.
template <typename Base = UIA::EventTarget>
struct Recorder : Base {
    using Base::Base;

    bool onEvent(UIA::EventId id, void* payload, UIA::EventExtra extra) override {
        events.push_back(id);
        return (handler && handler(id, payload)) || Base::onEvent(id, payload, extra);
    }
    void onNotify(UIA::EventId id, void*, UIA::EventExtra) override { notifications.push_back(id); }

    int count(UIA::EventId id) const { return static_cast<int>(std::ranges::count(events, id)); }

    std::function<bool(UIA::EventId, void*)> handler;
    std::vector<UIA::EventId> events;
    std::vector<UIA::EventId> notifications;
};

} // namespace QV::TEST
