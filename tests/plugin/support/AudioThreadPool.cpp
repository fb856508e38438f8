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

AudioThreadPool::AudioThreadPool()
    : plugIn({.onCallback = [this](const HOST::Callback& call) -> std::optional<std::intptr_t> {
          if (call.opcode != HOST::HostOpcode::GetProcessLevel) return std::nullopt;
          const auto self = std::this_thread::get_id();
          return std::ranges::any_of(members_, [&](const auto& member) { return member == self; }) ? 2 : 1;
      }}) {
    plugIn.resume(48000, 128);
    plugIn.set("Modulation", 0.5f); // the phaser, whose Sync and Rate are joint too
}

void AudioThreadPool::play(int blocksEach, const Around& around) {
    const std::int32_t timeMode = plugIn.parameterIndex("Time Mode");
    const std::int32_t delayTime = plugIn.parameterIndex("Delay Time");
    std::atomic<int> turn = 0;
    std::atomic<int> prioritised = 0;
    const auto member = [&](int self) {
        return std::jthread([&, self] {
            members_[self] = std::this_thread::get_id();
            prioritised += runOnTheFirstCore(true);
            std::array<float, 128> left{}, right{};
            std::minstd_rand random(self + 1);
            for (int block = 0; block < blocksEach; ++block) {
                for (int now = turn; now % 2 != self; now = turn)
                    turn.wait(now);
                around(self, [&] {
                    const auto start = std::chrono::steady_clock::now();
                    plugIn.setParameter(timeMode, static_cast<float>(random() % 3) / 2);
                    plugIn.setParameter(delayTime, static_cast<float>(random() % 100) / 100);
                    plugIn.process(std::array{left.data(), right.data()}, std::array{left.data(), right.data()}, 128);
                    longestBlock[self] = std::max(longestBlock[self], std::chrono::steady_clock::now() - start);
                });
                ++turn;
                turn.notify_all();
            }
        });
    };
    std::atomic<bool> done = false;
    const auto writer = [&](std::int32_t index) {
        return std::jthread([&, index] {
            runOnTheFirstCore(false);
            for (int i = 0; !done; ++i)
                plugIn.setParameter(index, static_cast<float>(i % 3) / 2);
        });
    };
    {
        const std::jthread first = member(0), second = member(1);
        const std::jthread modes = writer(timeMode), times = writer(delayTime);
        const std::jthread sync = writer(plugIn.parameterIndex("Sync"));
        cpu_set_t saved;
        pthread_getaffinity_np(pthread_self(), sizeof saved, &saved);
        runOnTheFirstCore(false);
        while (turn < 2 * blocksEach)
            plugIn.setChunk(plugIn.chunk());
        done = true;
        pthread_setaffinity_np(pthread_self(), sizeof saved, &saved);
    }
    realtime = prioritised == 2;
}

} // namespace QV::TEST
