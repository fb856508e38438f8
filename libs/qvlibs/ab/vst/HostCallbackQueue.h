#pragma once

#include "platform/desktop/thread/UiThread.h"

#include <deque>
#include <functional>

namespace QV::AB {

/// Gets one instance's callbacks to the host in order, and on a thread of the host's wherever there is one to be had.
class HostCallbackQueue {
public:
    /// Makes the callback at once, except in a timer or an input event of the UI thread while the editor is open: the
    /// host's next call takes those along. Answers what the host did, or true for a callback that is still to be made.
    /// Any thread; only the UI thread may wait or allocate.
    template <typename Callback>
    bool send(Callback callback) {
        const auto call = [callback = std::move(callback)] {
            if constexpr (std::is_void_v<std::invoke_result_t<Callback>>) {
                callback();
                return true;
            } else {
                return callback();
            }
        };
        return PLATFORM::isUiThread() ? sendFromUiThread(call) : call();
    }

    /// Makes the callbacks that wait. UI thread.
    void flush();

    /// A host calls regularly only while the editor is open. UI thread.
    void setEditorOpen(bool open);

private:
    bool sendFromUiThread(std::function<bool()> callback);

    std::deque<std::function<bool()>> waiting_;
    bool editorOpen_ = false;
};

} // namespace QV::AB
