#pragma once

#include "platform/vst2/Effect.h"

#include <atomic>
#include <thread>

namespace QV::AB {

/// Decides for one instance on which thread each of its host's requests is carried out. Any thread.
///
/// Audio, events and parameters stay on the thread that the host calls from. Programs, chunks, vendor requests and the
/// editor move to the UI thread while the caller waits. The audio thread waits there only for a chunk or the editor's
/// window, and never from within a block; for the rest the binding answers from what it knows, and carries out a
/// program change later.
class RequestRouter {
public:
    enum class Route {
        Here,         ///< on the calling thread
        WithoutWaits, ///< on the audio thread, which must not wait for the UI thread
        UiThread,     ///< on the UI thread, while the caller waits
    };

    explicit RequestRouter(const PLATFORM::VST2::Host& host) : host_(host) {}

    /// The thread that processed the last block counts as the audio thread only while the host has it `resumed`.
    Route routeOf(const PLATFORM::VST2::Request& request, bool resumed);

    /// Whether a request that reaches the UI thread changes the state, or reads it.
    static bool changesState(const PLATFORM::VST2::Request& request);
    static bool readsState(const PLATFORM::VST2::Request& request);

    /// Marks the calling thread as processing a block, for its lifetime.
    class BlockScope {
    public:
        explicit BlockScope(RequestRouter& router);
        ~BlockScope();
        BlockScope(const BlockScope&) = delete;
        BlockScope& operator=(const BlockScope&) = delete;

    private:
        RequestRouter& router_;
    };

private:
    bool isOnAudioThread(bool resumed) const;

    const PLATFORM::VST2::Host& host_;
    std::atomic<std::thread::id> firstCaller_;
    std::atomic<std::thread::id> processingThread_;
    std::atomic<bool> processing_ = false;
};

} // namespace QV::AB
