#include "RealtimeWatch.h"
#include "plugin/InstalledPlugIn.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <thread>

namespace QV::TEST {
namespace {

using HOST::Opcode;

TEST(RealtimeWatch, SeesThePlugInAllocateAndWait) {
    InstalledPlugIn plugIn;
    const Hazards hazards = watch([&] {
        plugIn.dispatch(Opcode::GetProgram);
        plugIn.resume(192000);
    });
    EXPECT_GT(hazards.heapCalls, 0);
    EXPECT_GT(hazards.blockingCalls, 0);
}

/// Every kind of thing that a host does on its audio thread, in random order.
void playWithAutomation(HOST::Instance& plugIn, const Signal& input, Signal& left, Signal& right) {
    constexpr int blocks = 1500;
    std::mt19937 random(5);
    std::uniform_real_distribution<float> unit(0, 1);

    for (int block = 0; block < blocks; ++block) {
        for (std::int32_t index = 0; index < plugIn.record().parameterCount; ++index) {
            if (block % 50 == 0 || unit(random) < 0.05f) plugIn.setParameter(index, unit(random));
            plugIn.parameter(index);
        }
        if (block % 97 == 0) plugIn.time().tempo = 40 + 200 * unit(random);
        if (block % 300 == 299) plugIn.dispatch(Opcode::SetProgram, 0, block % 7);

        float* const source = const_cast<float*>(input.data());
        plugIn.process(std::array{source, source}, std::array{left.data(), right.data()},
                       random() % (input.size() + 1));
    }
}

TEST(AudioThread, NeitherAllocatesNorWaitsUnderAutomation) {
    for (const float sampleRate : {44100.0f, 192000.0f}) {
        constexpr std::size_t longestBlock = 1024;
        InstalledPlugIn plugIn;
        plugIn.resume(sampleRate, longestBlock);
        const Signal input = noise(longestBlock, 1, 0.25f);
        Signal left(longestBlock), right(longestBlock);

        // A fresh thread, so that what only the first block does is seen too.
        std::atomic<bool> done = false;
        Hazards hazards;
        std::jthread audio([&] {
            hazards = watch([&] { playWithAutomation(plugIn, input, left, right); });
            done = true;
        });
        while (!done) {
            plugIn.setChunk(plugIn.chunk());
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }

        EXPECT_EQ(hazards.heapCalls, 0) << sampleRate;
        EXPECT_EQ(hazards.blockingCalls, 0) << sampleRate;
        EXPECT_TRUE(std::isfinite(peakOf(left)));
    }
}

/// Puts the calling thread on the first processor, and answers whether it could be given a realtime priority too.
bool runOnTheFirstCore(bool realtime) {
    cpu_set_t first;
    CPU_ZERO(&first);
    CPU_SET(0, &first);
    pthread_setaffinity_np(pthread_self(), sizeof first, &first);
    const sched_param priority{.sched_priority = 10};
    return realtime && pthread_setschedparam(pthread_self(), SCHED_FIFO, &priority) == 0;
}

// A host that hands each block to whichever thread of a realtime pool is free, as a process graph does, while other
// threads of its own write the joint parameters and save and load the state, all on one core.
TEST(AudioThreadPool, NeverWaitsNorYieldsForAWriterAtWork) {
    std::array<std::atomic<std::thread::id>, 2> pool;
    InstalledPlugIn plugIn({.onCallback = [&](const HOST::Callback& call) -> std::optional<std::intptr_t> {
        if (call.opcode != HOST::HostOpcode::GetProcessLevel) return std::nullopt;
        const auto self = std::this_thread::get_id();
        return std::ranges::any_of(pool, [&](const auto& member) { return member == self; }) ? 2 : 1;
    }});
    plugIn.resume(48000, 128);
    const std::int32_t timeMode = plugIn.parameterIndex("Time Mode");
    const std::int32_t delayTime = plugIn.parameterIndex("Delay Time");
    const std::int32_t modulation = plugIn.parameterIndex("Modulation");
    plugIn.setParameter(modulation, 0.5f); // the phaser, whose Sync and Rate are joint too

    constexpr int blocksEach = 3000;
    std::atomic<int> turn = 0;
    std::atomic<bool> realtime = true;
    std::array<Hazards, 2> hazards;
    std::array<std::chrono::nanoseconds, 2> longest{};
    const auto member = [&](int self) {
        return std::jthread([&, self] {
            pool[self] = std::this_thread::get_id();
            if (!runOnTheFirstCore(true)) realtime = false;
            std::array<float, 128> left{}, right{};
            std::minstd_rand random(self);
            for (int block = 0; block < blocksEach; ++block) {
                for (int now = turn; now % 2 != self; now = turn)
                    turn.wait(now);
                const Hazards seen = watch([&] {
                    const auto start = std::chrono::steady_clock::now();
                    plugIn.setParameter(timeMode, static_cast<float>(random() % 3) / 2);
                    plugIn.setParameter(delayTime, static_cast<float>(random() % 100) / 100);
                    plugIn.process(std::array{left.data(), right.data()}, std::array{left.data(), right.data()}, 128);
                    longest[self] = std::max(longest[self], std::chrono::steady_clock::now() - start);
                });
                hazards[self].blockingCalls += seen.blockingCalls;
                hazards[self].heapCalls += seen.heapCalls;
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
        runOnTheFirstCore(false);
        while (turn < 2 * blocksEach)
            plugIn.setChunk(plugIn.chunk());
        done = true;
    }

    for (int self = 0; self < 2; ++self) {
        EXPECT_EQ(hazards[self].blockingCalls, 0) << "waits or yields on member " << self;
        EXPECT_EQ(hazards[self].heapCalls, 0) << self;
        RecordProperty("longestBlockMicroseconds" + std::to_string(self),
                       static_cast<int>(std::chrono::duration_cast<std::chrono::microseconds>(longest[self]).count()));
        if (realtime) {
            EXPECT_LT(longest[self], std::chrono::milliseconds(50)) << "the longest block of " << self;
        }
    }
}

} // namespace
} // namespace QV::TEST
