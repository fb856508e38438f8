#include "ab/vst/HostCallbackQueue.h"

namespace QV::AB {

void HostCallbackQueue::flush() {
    // One at a time, because the host may call back in and cause more.
    while (!waiting_.empty()) {
        const auto callback = std::move(waiting_.front());
        waiting_.pop_front();
        PLATFORM::callOnCaller(callback);
    }
}

void HostCallbackQueue::setEditorOpen(bool open) {
    editorOpen_ = open;
    if (!open) flush();
}

bool HostCallbackQueue::sendFromUiThread(std::function<bool()> callback) {
    if (editorOpen_ && !PLATFORM::uiThreadHasCaller()) {
        waiting_.push_back(std::move(callback));
        return true;
    }
    flush();
    return PLATFORM::callOnCaller(callback);
}

} // namespace QV::AB
