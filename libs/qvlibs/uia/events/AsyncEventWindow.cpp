#include "uia/events/AsyncEventWindow.h"

#include "uia/events/PostedCalls.h"

#include <map>

namespace QV::UIA::AsyncEventWindow {

namespace {

struct State {
    /// Held through each delivery, so that a target removed on another thread is no longer in use. A handler may
    /// add and remove targets.
    std::recursive_mutex mutex;
    std::map<TargetId, EventTarget*> targets;
    TargetId lastId = 0;
    bool isOpen = false;

    /// Apart from the targets' lock, so that a post never waits for a handler, nor deadlocks with one that waits
    /// for a thread that posts.
    std::mutex callsMutex;
    std::unique_ptr<PostedCalls> calls;
};

/// Never destroyed: a host may exit while the framework is running on another thread.
State& state() {
    static auto* const instance = new State;
    return *instance;
}

void deliver(EventId event, TargetId target) {
    const std::scoped_lock lock(state().mutex);
    EmptyRecord empty;
    if (const auto found = state().targets.find(target); found != state().targets.end())
        found->second->sendEvent(event, &empty);
}

void reset(bool isOpen, std::unique_ptr<PostedCalls> calls) {
    const std::scoped_lock lock(state().mutex, state().callsMutex);
    state().targets.clear();
    state().isOpen = isOpen;
    std::swap(state().calls, calls);
}

} // namespace

TargetId addTarget(EventTarget& target) {
    const std::scoped_lock lock(state().mutex);
    if (!state().isOpen) return 0;
    state().targets[++state().lastId] = &target;
    return state().lastId;
}

void removeTarget(TargetId target) {
    const std::scoped_lock lock(state().mutex);
    state().targets.erase(target);
}

void post(EventId event, TargetId target) {
    const std::scoped_lock lock(state().callsMutex);
    if (state().calls) state().calls->post([=] { deliver(event, target); });
}

} // namespace QV::UIA::AsyncEventWindow

namespace QV::UIA {

void createAsyncEventWindow(bool tableOnly) {
    AsyncEventWindow::reset(true, tableOnly ? nullptr : std::make_unique<PostedCalls>());
}

void destroyAsyncEventWindow() {
    AsyncEventWindow::reset(false, nullptr);
}

} // namespace QV::UIA
