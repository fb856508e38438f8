/*
 * Hands out elevated servers, either one for a single owner or one that the process shares.
 * Sharing counts uses for each thread, and a thread's entry keeps its server alive even after the
 * shared one has been dropped. One recursive mutex guards all of this state, and it is held while
 * the launcher runs, so other callers wait until that returns.
 */
#include "gp/registry/ElevatedRegistryServer.h"

#include <map>
#include <mutex>
#include <thread>

namespace QV::GP {
namespace {

struct Use {
    std::shared_ptr<ElevatedRegistryServer> server;
    int count = 0;
};

struct Sharing {
    std::recursive_mutex mutex;
    ElevatedServerLauncher launcher;
    std::map<std::thread::id, Use> uses;
    std::shared_ptr<ElevatedRegistryServer> registered;
    std::thread::id registeringThread;
    std::thread::id libraryThread;

    // The caller holds the mutex. Threads that still have uses keep the old server through their
    // own pointers.
    void revoke() {
        registered.reset();
        registeringThread = {};
    }
};

Sharing& sharing() {
    static Sharing state;
    return state;
}

} // namespace

void setElevatedServerLauncher(ElevatedServerLauncher launcher) {
    const std::scoped_lock lock(sharing().mutex);
    sharing().launcher = std::move(launcher);
}

std::unique_ptr<ElevatedRegistryServer> launchElevatedServer() {
    const std::scoped_lock lock(sharing().mutex);
    return sharing().launcher ? sharing().launcher() : nullptr;
}

ElevatedRegistryServer* acquireElevatedServer() {
    Sharing& state = sharing();
    const std::scoped_lock lock(state.mutex);
    const auto thread = std::this_thread::get_id();
    if (!state.uses.contains(thread)) {
        if (!state.registered) {
            // Locks the mutex a second time on this thread, which is why it must be recursive.
            state.registered = launchElevatedServer();
            if (!state.registered) return nullptr;
            state.registeringThread = thread;
        }
        state.uses[thread].server = state.registered;
    }
    // A thread with uses left gets the server it already has, even if another has been registered
    // since.
    Use& use = state.uses[thread];
    ++use.count;
    return use.server.get();
}

void releaseElevatedServer(ElevatedRegistryServer* server) {
    Sharing& state = sharing();
    const std::scoped_lock lock(state.mutex);
    const auto thread = std::this_thread::get_id();
    const auto use = state.uses.find(thread);
    // The count falls only when the server matches. After two acquisitions the first release
    // leaves 1 and returns here, and the second reaches 0 and goes on.
    if (use == state.uses.end() || use->second.server.get() != server || --use->second.count > 0) return;
    state.uses.erase(use);
    if (thread == state.registeringThread && thread != state.libraryThread) state.revoke();
}

bool beginElevatedServerSharing() {
    const std::scoped_lock lock(sharing().mutex);
    // A default id stands for no thread. A second call fails even on the library's own thread.
    if (sharing().libraryThread != std::thread::id()) return false;
    sharing().libraryThread = std::this_thread::get_id();
    return true;
}

void endElevatedServerSharing() {
    const std::scoped_lock lock(sharing().mutex);
    if (sharing().libraryThread == std::thread::id()) return;
    sharing().revoke();
    sharing().libraryThread = {};
}

} // namespace QV::GP
