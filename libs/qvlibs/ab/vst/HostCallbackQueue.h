#pragma once

#include "platform/desktop/thread/UiThread.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <unordered_map>

namespace QV::AB {

/// Gets one instance's callbacks to the host in order, and only on a thread that the host is calling it on.
///
/// A callback asked for on a host's thread, or on the UI thread while a host thread waits there for a request of its
/// own, is made on that host thread at once. One asked for on the UI thread with no host waiting, as in a timer or an
/// input event, waits for the host's next call, which makes it on its own thread with `sendWaiting`. Hosts hand
/// callbacks to their GUI thread and wait there, and that thread's next request would be routed to ours; so our own
/// thread never calls a host.
///
/// One callback of the instance is out at a time. A host may call in from inside one, on that thread or on others that
/// it sets to work for it, and what it calls for then must not call it back again: a callback that finds another of
/// the instance out waits with those of the UI thread, and goes out after it with them. Each instance has a turn of
/// its own, because a host may call one instance only from inside its handler of another's callback; nesting stays
/// bounded all the same, by the number of instances, as no callback comes inside another of its own instance.
///
/// While callbacks wait, a value of a parameter takes the place of an earlier one of the same parameter that still
/// waits, unless the begin or the end of an edit of that parameter lies between them: hosts record gestures as they
/// come, and a burst of edits with no host call in between would otherwise be kept, and then sent, one by one.
class HostCallbackQueue {
public:
    /// What a callback tells the host of one parameter.
    enum class About {
        Other,
        EditBoundary, ///< the begin or end of an edit
        Value,
    };

    /// Answers what the host did, or true for a callback that is still to be made. `about` says what it tells the host
    /// of `parameter`, if anything. Any thread; only a callback that has to wait allocates.
    template <typename Callback>
    bool send(Callback callback, About about = About::Other, std::int32_t parameter = 0) {
        const auto call = [callback = std::move(callback)] {
            if constexpr (std::is_void_v<std::invoke_result_t<Callback>>) {
                callback();
                return true;
            } else {
                return callback();
            }
        };
        if (PLATFORM::isUiThread() && !PLATFORM::uiThreadHasCaller()) return wait({call, about, parameter});
        return PLATFORM::callOnCaller([&] { return sendHere({call, about, parameter}); });
    }

    /// Makes the callbacks that wait, then `last` (which may call the host), unless a callback of the instance is out.
    /// Only within a host's call, on its thread.
    void sendWaiting(const std::function<void()>& last);

private:
    struct Waiting {
        std::function<bool()> call;
        About about;
        std::int32_t parameter;
    };

    /// The one callback of the instance that is out, while it lasts; false when another is.
    class Turn {
    public:
        explicit Turn(HostCallbackQueue& queue) : out_(queue.callbackOut_), mine_(!out_.exchange(true)) {}
        ~Turn() {
            if (mine_) out_ = false;
        }
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;
        explicit operator bool() const { return mine_; }

    private:
        std::atomic<bool>& out_;
        const bool mine_;
    };

    bool sendHere(Waiting callback);
    bool wait(Waiting callback);
    /// With the turn.
    void makeWaiting();

    std::atomic<bool> callbackOut_ = false;

    // Guarded by the mutex, which is never held while the host is called.
    std::mutex mutex_;
    std::deque<Waiting> waiting_;
    std::uint64_t made_ = 0; ///< callbacks taken from the front of `waiting_` so far, to number its places
    std::unordered_map<std::int32_t, std::uint64_t> replaceableValues_; ///< by parameter, the number of its place
};

} // namespace QV::AB
