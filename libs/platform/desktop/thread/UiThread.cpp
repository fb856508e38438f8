/*
 * Forwards the free functions to `UiDispatcher`, which holds all the state.
 */
#include "platform/desktop/thread/UiThread.h"

#include "platform/desktop/thread/UiDispatcher.h"

namespace QV::PLATFORM {

bool isUiThread() {
    return UiDispatcher::isUiThread();
}

bool uiThreadHasCaller() {
    return UiDispatcher::hasCaller();
}

std::thread::id callerThread() {
    return UiDispatcher::callerThread();
}

void DETAIL::runOnUiThread(const std::function<void()>& work) {
    UiDispatcher::instance().runOnUiThread(work);
}

void DETAIL::runOnCaller(const std::function<void()>& work) {
    // Off the UI thread nobody is waiting, so the work runs here without the dispatcher being
    // created for it.
    if (!isUiThread()) return work();
    UiDispatcher::instance().runOnCaller(work);
}

} // namespace QV::PLATFORM
