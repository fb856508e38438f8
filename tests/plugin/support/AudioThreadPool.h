#pragma once

#include "plugin/InstalledPlugIn.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace QV::TEST {

/// A host that hands each block to the next of its realtime threads in turn, as a process graph does, while threads
/// of its own write the joint parameters (Time Mode, Delay Time, the phaser's Sync) and the calling thread saves and
/// loads the state, all on the first core. The pool's threads get SCHED_FIFO where the machine allows it, and the host
/// calls them realtime.
class AudioThreadPool {
    // First, as the host may call before the plug-in is made.
    const int memberCount_;
    std::unique_ptr<std::atomic<std::thread::id>[]> members_;

public:
    explicit AudioThreadPool(int members = 2);

    /// Callbacks that the members got other than the questions that a block asks: time and process level.
    std::atomic<int> notificationsOfMembers = 0;

    /// Each of the pool's threads plays `blocksEach` blocks in turn with the others, automating Time Mode and Delay
    /// Time before each. `around` runs each block's work on the member's thread. Gives up after `patience`, leaving
    /// `finished` false.
    using Around = std::function<void(int member, const std::function<void()>& block)>;
    void play(
        int blocksEach, const Around& around = [](int, const std::function<void()>& block) { block(); });

    InstalledPlugIn plugIn;
    std::chrono::seconds patience{120};
    bool finished = false; ///< whether every member played all its blocks
    bool realtime = false; ///< whether every member got its priority
    std::vector<std::chrono::nanoseconds> longestBlock;

private:
    bool isMember() const;
};

} // namespace QV::TEST
