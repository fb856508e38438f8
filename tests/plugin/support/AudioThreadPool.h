#pragma once

#include "plugin/InstalledPlugIn.h"

#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace QV::TEST {

/// A host that hands each block to whichever of two realtime threads is free, as a process graph does, while threads
/// of its own write the joint parameters (Time Mode, Delay Time, the phaser's Sync) and the calling thread saves and
/// loads the state, all on the first core. The pool's threads get SCHED_FIFO where the machine allows it.
class AudioThreadPool {
public:
    AudioThreadPool();

    /// Each of the pool's threads plays `blocksEach` blocks in turn with the other, automating Time Mode and Delay
    /// Time before each. `around` runs each block's work on the member's thread.
    using Around = std::function<void(int member, const std::function<void()>& block)>;
    void play(
        int blocksEach, const Around& around = [](int, const std::function<void()>& block) { block(); });

    InstalledPlugIn plugIn;
    bool realtime = false; ///< whether both members got their priority
    std::array<std::chrono::nanoseconds, 2> longestBlock{};

private:
    std::array<std::atomic<std::thread::id>, 2> members_;
};

} // namespace QV::TEST
