/*
 * Checks that the plug-in neither uses the heap nor blocks on the threads that play it. The work
 * of such a thread runs inside watch(), which counts only the calling thread's calls, while other
 * threads load states or write at the same time. One test first proves that the counters see into
 * the plug-in at all; the rest expect zeros, from a single automated stream up to a pool of twenty
 * threads.
 */
#include "RealtimeWatch.h"
#include "plugin/AudioThreadPool.h"
#include "plugin/InstalledPlugIn.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <thread>
#include <vector>

namespace QV::TEST {
namespace {

using HOST::Opcode;

// Gives the zeros below their meaning: if the counters missed calls made inside the plug-in's
// library, the other tests would pass whatever it did.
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
    // The fixed seed repeats the same sequence in each run.
    std::mt19937 random(5);
    std::uniform_real_distribution<float> unit(0, 1);

    for (int block = 0; block < blocks; ++block) {
        for (std::int32_t index = 0; index < plugIn.record().parameterCount; ++index) {
            // Every 50th block sets all parameters at once; in between, each has a chance of one
            // in twenty per block.
            if (block % 50 == 0 || unit(random) < 0.05f) plugIn.setParameter(index, unit(random));
            plugIn.parameter(index);
        }
        if (block % 97 == 0) plugIn.time().tempo = 40 + 200 * unit(random);
        // Happens at blocks 299, 599, 899, 1199 and 1499, which select programs 5, 4, 3, 2 and 1.
        if (block % 300 == 299) plugIn.dispatch(Opcode::SetProgram, 0, block % 7);

        // Both input channels share this buffer. The cast is needed because process takes pointers
        // to non-const samples.
        float* const source = const_cast<float*>(input.data());
        // Any length from 0 up to the whole input, so empty blocks occur too. The input must not
        // be longer than the block announced on resuming.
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
            // The result is stored before done is set, so the main thread sees it complete once
            // its loop has ended.
            hazards = watch([&] { playWithAutomation(plugIn, input, left, right); });
            done = true;
        });
        while (!done) {
            // Saving and loading here gives the audio thread a rival for the plug-in's state. The
            // heap calls of this thread are not counted.
            plugIn.setChunk(plugIn.chunk());
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }

        EXPECT_EQ(hazards.heapCalls, 0) << sampleRate;
        EXPECT_EQ(hazards.blockingCalls, 0) << sampleRate;
        EXPECT_TRUE(std::isfinite(peakOf(left)));
    }
}

TEST(AudioThreadPool, NeverWaitsNorYieldsForAWriterAtWork) {
    AudioThreadPool pool;
    std::array<Hazards, 2> hazards;
    pool.play(3000, [&](int member, const std::function<void()>& block) {
        const Hazards seen = watch(block);
        // Each member adds to its own element only, so the array needs no lock.
        hazards[member].blockingCalls += seen.blockingCalls;
        hazards[member].heapCalls += seen.heapCalls;
    });
    EXPECT_TRUE(pool.finished);
    for (int member = 0; member < 2; ++member) {
        EXPECT_EQ(hazards[member].blockingCalls, 0) << "waits or yields on member " << member;
        EXPECT_EQ(hazards[member].heapCalls, 0) << member;
        const auto longest = std::chrono::duration_cast<std::chrono::microseconds>(pool.longestBlock[member]);
        RecordProperty("longestBlockMicroseconds" + std::to_string(member), static_cast<int>(longest.count()));
        // Without realtime scheduling the system may pause a thread in the middle of a block, so
        // the time is only recorded then.
        if (pool.realtime) {
            EXPECT_LT(longest, std::chrono::milliseconds(50)) << "the longest block of " << member;
        }
    }
}

// Hosts with a thread for each core hand each block to any of them, and tell it the block's events first. A thread
// that the host calls realtime is an audio thread from its first call on, before it has played any block.
TEST(AudioThreadPool, OfTwentyThatAreToldTheirEventsFirstNeverWaitsNorIsCalledBack) {
    constexpr int members = 20;
    AudioThreadPool pool(members);
    // A note-on on the first channel: key 60 at velocity 100.
    const PLATFORM::VST2::MidiEvent noteOn{.bytes = {0x90, 60, 100}};
    const PLATFORM::VST2::EventArrayOf<1> events{.head = {.count = 1}, .events = {&noteOn}};
    std::vector<Hazards> hazards(members);
    std::vector<int> rounds(members);
    pool.play(100, [&](int member, const std::function<void()>& block) {
        // The event and the program change are inside the watch, so a member's very first call
        // into the plug-in is counted as well.
        const Hazards seen = watch([&] {
            pool.plugIn.dispatch(Opcode::ProcessEvents, 0, 0, const_cast<PLATFORM::VST2::EventArrayOf<1>*>(&events));
            // Each member selects the program of its own number on its 1st, 11th, 21st round and
            // so on, so the threads ask for different programs.
            if (rounds[member]++ % 10 == 0) pool.plugIn.dispatch(Opcode::SetProgram, 0, member);
            block();
        });
        hazards[member].blockingCalls += seen.blockingCalls;
        hazards[member].heapCalls += seen.heapCalls;
    });
    EXPECT_TRUE(pool.finished);
    EXPECT_EQ(pool.notificationsOfMembers, 0);
    for (int member = 0; member < members; ++member) {
        EXPECT_EQ(hazards[member].blockingCalls, 0) << "waits or yields on member " << member;
        EXPECT_EQ(hazards[member].heapCalls, 0) << member;
    }
}

} // namespace
} // namespace QV::TEST
