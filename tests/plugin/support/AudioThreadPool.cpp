/*
 * Lets several threads play one plug-in instance block by block, in a strict rotation kept by an
 * atomic turn counter. While the members play, three writer threads set parameters and the calling
 * thread saves and reloads the state, until the blocks are played or the deadline passes. The
 * threads are all sent to one processor, so they interrupt one another there. The host callback
 * compares thread ids to tell members from other threads.
 */
#include "plugin/AudioThreadPool.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <random>

namespace QV::TEST {
namespace {

/// Puts the calling thread on the first processor, and answers whether it could be given a realtime priority too.
bool runOnTheFirstCore(bool realtime) {
    cpu_set_t first;
    CPU_ZERO(&first);
    CPU_SET(0, &first);
    pthread_setaffinity_np(pthread_self(), sizeof first, &first);
    const sched_param priority{.sched_priority = 10};
    return realtime && pthread_setschedparam(pthread_self(), SCHED_FIFO, &priority) == 0;
}

} // namespace

// The ids start out as those of no thread, so isMember answers false everywhere until play has
// started its members.
AudioThreadPool::AudioThreadPool(int members)
    : memberCount_(members),
      members_(std::make_unique<std::atomic<std::thread::id>[]>(static_cast<std::size_t>(members))),
      plugIn({.onCallback = [this](const HOST::Callback& call) -> std::optional<std::intptr_t> {
          using HOST::HostOpcode;
          if (call.opcode == HostOpcode::GetProcessLevel) return isMember() ? 2 : 1;
          if (call.opcode != HostOpcode::GetTime && isMember()) ++notificationsOfMembers;
          return std::nullopt;
      }}),
      longestBlock(static_cast<std::size_t>(members)) {
    plugIn.resume(48000, 128);
    plugIn.set("Modulation", 0.5f); // the phaser, whose Sync and Rate are joint too
}

bool AudioThreadPool::isMember() const {
    const auto self = std::this_thread::get_id();
    return std::any_of(members_.get(), members_.get() + memberCount_,
                       [&](const auto& member) { return member == self; });
}

void AudioThreadPool::play(int blocksEach, const Around& around) {
    // All before the members start: the programs that they choose hide some names.
    const std::int32_t timeMode = plugIn.parameterIndex("Time Mode");
    const std::int32_t delayTime = plugIn.parameterIndex("Delay Time");
    const std::int32_t sync = plugIn.parameterIndex("Sync");
    const auto deadline = std::chrono::steady_clock::now() + patience;

    // Counts the blocks played; its remainder by the member count names whose turn it is. With two
    // members, turn 5 belongs to member 1, for its third block.
    std::atomic<int> turn = 0;
    std::atomic<bool> abandoned = false;
    std::atomic<int> prioritised = 0;
    const auto member = [&](int self) {
        return std::jthread([&, self] {
            // Stored before the first block, or the callback would take this thread for an
            // ordinary one.
            members_[self] = std::this_thread::get_id();
            prioritised += runOnTheFirstCore(true);
            std::array<float, 128> left{}, right{};
            // This engine takes a seed of 0 as 1, so without the added 1 members 0 and 1 would
            // draw the same values.
            std::minstd_rand random(self + 1);
            for (int block = 0; block < blocksEach; ++block) {
                for (int now = turn; now % memberCount_ != self || abandoned; now = turn) {
                    if (abandoned) return;
                    // Returns at once if the turn has moved on since it was read, so no wake-up is
                    // lost.
                    turn.wait(now);
                }
                around(self, [&] {
                    const auto start = std::chrono::steady_clock::now();
                    plugIn.setParameter(timeMode, static_cast<float>(random() % 3) / 2);
                    plugIn.setParameter(delayTime, static_cast<float>(random() % 100) / 100);
                    plugIn.process(std::array{left.data(), right.data()}, std::array{left.data(), right.data()}, 128);
                    // Each member writes its own element only, so the vector needs no lock.
                    longestBlock[self] = std::max(longestBlock[self], std::chrono::steady_clock::now() - start);
                });
                ++turn;
                turn.notify_all();
            }
        });
    };
    const auto writer = [&](std::int32_t index) {
        return std::jthread([&, index](const std::stop_token& stop) {
            runOnTheFirstCore(false);
            for (int i = 0; !stop.stop_requested(); ++i)
                plugIn.setParameter(index, static_cast<float>(i % 3) / 2);
        });
    };
    {
        std::vector<std::jthread> pool;
        // Left before the pool, however this scope ends: its members stop waiting for their turns. After a turn that
        // they see, a member sees that too.
        const struct Abandon {
            std::atomic<int>& turn;
            std::atomic<bool>& abandoned;
            ~Abandon() {
                abandoned = true;
                ++turn;
                turn.notify_all();
            }
        } abandon{turn, abandoned};
        for (int self = 0; self < memberCount_; ++self)
            pool.push_back(member(self));
        // Declared last, so they are stopped and joined first, while the members can still play.
        const std::jthread modes = writer(timeMode), times = writer(delayTime), syncs = writer(sync);
        cpu_set_t saved;
        pthread_getaffinity_np(pthread_self(), sizeof saved, &saved);
        runOnTheFirstCore(false);
        while (turn < memberCount_ * blocksEach && std::chrono::steady_clock::now() < deadline)
            plugIn.setChunk(plugIn.chunk());
        pthread_setaffinity_np(pthread_self(), sizeof saved, &saved);
        // Must come before Abandon adds its extra turn, which would count as a block.
        finished = turn >= memberCount_ * blocksEach;
    }
    // By now the pool is joined, so each member has added its result.
    realtime = prioritised == memberCount_;
}

} // namespace QV::TEST
