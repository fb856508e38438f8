#pragma once

#include "platform/vst2/Effect.h"

#include <array>
#include <atomic>
#include <thread>

namespace QV::AB {

/// Decides for one instance on which thread each of its host's requests is carried out. Any thread.
///
/// Audio, events and parameters stay on the thread that the host calls from. Programs, chunks, vendor requests and the
/// editor move to the UI thread while the caller waits. An audio thread waits there only for a chunk or the editor's
/// window, and never from within a block; for the rest the binding answers from what it knows, and carries out a
/// program change later. An editor idle with no editor open is answered at once, wherever it comes from.
class RequestRouter {
public:
    enum class Route {
        Here,         ///< on the calling thread
        WithoutWaits, ///< on the audio thread, which must not wait for the UI thread
        UiThread,     ///< on the UI thread, while the caller waits
    };

    explicit RequestRouter(const PLATFORM::VST2::Host& host) : host_(host) {}

    /// Whether the calling thread may be processing audio, and so must not wait, nor call the host back but to ask
    /// for the time and the process level: it is inside a block, or the host calls it a realtime or prefetch thread,
    /// or, when the host does not say, it has processed blocks while the host has the instance `resumed`. Hosts that
    /// run blocks on a pool of threads hand them to whichever is free. Outside a block, the thread that made the first
    /// request never counts, as a host that does everything on one thread has no deadline to miss; nor does the UI
    /// thread, nor the one that opens or closes the editor or idles an open one, which is the host's GUI thread
    /// whatever the host says of it. Asks the host only on a thread of the host's own.
    bool isAudioThread(const PLATFORM::VST2::Request& request, bool resumed, bool editorOpen);

    /// `audioThread` as answered above for this call.
    Route routeOf(const PLATFORM::VST2::Request& request, bool audioThread, bool editorOpen) const;

    /// Whether the calling thread is known to be processing no audio, so that it may wait for another: outside a
    /// block, the UI thread, the host's GUI thread, or one that the host calls a user or offline thread. A thread that
    /// the host calls neither, before its first block, may be an audio thread all the same.
    bool mayWait() const;

    /// Whether a request that reaches the UI thread changes the state, or reads it.
    static bool changesState(const PLATFORM::VST2::Request& request);
    static bool readsState(const PLATFORM::VST2::Request& request);

    /// Marks the calling thread as processing a block, for its lifetime, and as one that processes audio from then on.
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
    /// A thread that has played blocks, and the number of the last block that it played.
    struct AudioThread {
        std::atomic<std::thread::id> id;
        std::atomic<std::uint64_t> lastBlock = 0;
    };

    /// For hosts that do not say which threads are realtime: many more than a pool with a thread for each core of a
    /// large machine. Once all are taken, the thread that has gone longest without a block gives way to a new one, so
    /// that one that still plays stays known however many come and go.
    static constexpr std::size_t rememberedAudioThreads = 1024;

    bool isInsideBlock() const { return blockThread_ == std::this_thread::get_id(); }
    bool isGuiThread() const { return guiThread_ == std::this_thread::get_id(); }
    /// The calling thread's place in `audioThreads_`.
    std::size_t findAudioThread() const;
    static constexpr std::size_t notKnown = rememberedAudioThreads;
    void rememberAudioThread();

    // Not thread-local: the first touch of one would allocate on the audio thread.
    const PLATFORM::VST2::Host& host_;
    std::atomic<std::thread::id> firstCaller_;
    std::atomic<std::thread::id> guiThread_;   ///< the last to open, idle or close the editor
    std::atomic<std::thread::id> blockThread_; ///< the thread inside a block, if any
    std::array<AudioThread, rememberedAudioThreads> audioThreads_{};
    std::atomic<std::size_t> audioThreadsTaken_ = 0; ///< of `audioThreads_`, from the first; may run past the end
    std::atomic<std::uint64_t> blocks_ = 0;
};

} // namespace QV::AB
