#pragma once

#include "platform/desktop/thread/UiThread.h"

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace QV::AB {

/// Gets one instance's callbacks to the host in order, and only on a thread that the host is calling it on.
///
/// Off the UI thread a callback is made at once: that thread is the host's, inside one of its calls. On the UI thread
/// it goes to the host thread that waits there for a request of its own, if there is one. Otherwise, as in a timer or
/// an input event, it waits for the host's next call, which makes it on its own thread with `sendWaiting`. Hosts hand
/// callbacks to their GUI thread and wait there, and that thread's next request would be routed to ours; so our own
/// thread never calls a host.
class HostCallbackQueue {
public:
    /// Answers what the host did, or true for a callback that is still to be made. Any thread; only the UI thread
    /// allocates.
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
        return PLATFORM::isUiThread() ? sendFromUiThread(call) : makeHere(call);
    }

    /// Makes the callbacks that wait. Only at the end of a host's call, on its thread, which may be the UI thread of a
    /// host that shares its own with us; nothing within a callback, as a host may call in from one.
    void sendWaiting();

private:
    bool sendFromUiThread(std::function<bool()> callback);
    bool makeHere(const std::function<bool()>& callback);
    std::function<bool()> takeNext();

    std::mutex mutex_; ///< never held while the host is called
    std::deque<std::function<bool()>> waiting_;
    /// A thread inside a callback of ours. Not thread-local: the first touch of one would allocate on the audio thread.
    std::atomic<std::thread::id> callingHost_;
};

} // namespace QV::AB
