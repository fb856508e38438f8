#include "plugin/InstalledPlugIn.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <string>
#include <thread>
#include <vector>

namespace QV::TEST {
namespace {

using HOST::HostOpcode;
using namespace std::chrono_literals;

/// A host whose GUI thread, the test's, does not say what it is (process level 0), so that its writes of Time Mode and
/// Delay Time never wait; meanwhile a thread that the host calls a user thread keeps writing the phaser's Sync, which
/// takes turns with them.
class AHostThatLeavesItsLevelOpen : public testing::Test {
protected:
    AHostThatLeavesItsLevelOpen() {
        plugIn.set("Modulation", 0.5f); // the phaser's Sync is shown
        syncWriter_ = std::jthread([this](const std::stop_token& stop) {
            const std::int32_t sync = plugIn.parameterIndex("Sync");
            for (int i = 0; !stop.stop_requested(); ++i)
                plugIn.setParameter(sync, static_cast<float>(i % 2));
        });
    }

    const std::thread::id gui_ = std::this_thread::get_id();
    InstalledPlugIn plugIn{{.onCallback = [this](const HOST::Callback& call) -> std::optional<std::intptr_t> {
        if (call.opcode != HostOpcode::GetProcessLevel) return std::nullopt;
        return std::this_thread::get_id() == gui_ ? 0 : 1;
    }}};

private:
    std::jthread syncWriter_;
};

TEST_F(AHostThatLeavesItsLevelOpen, ReadsBackEachWriteAtOnce) {
    const std::int32_t delayTime = plugIn.parameterIndex("Delay Time");
    int staleValues = 0, staleTexts = 0;
    for (int write = 0; write < 100'000; ++write) {
        const int ms = 1 + write % 1999;
        const float value = static_cast<float>(ms) / 2000;
        plugIn.setParameter(delayTime, value);
        staleValues += std::abs(plugIn.parameter(delayTime) - value) > 1e-6f;
        const std::string text = plugIn.display("Delay Time");
        staleTexts += text.substr(text.find_first_not_of(' ')) != std::to_string(ms) + " ms";
    }
    EXPECT_EQ(staleValues, 0);
    EXPECT_EQ(staleTexts, 0);
}

// From 500 ms: Straight makes it a 1/4; 0.3 is then a 1/16, which lasts 125 ms at the host's 120 beats per minute.
TEST_F(AHostThatLeavesItsLevelOpen, GetsFromABurstOfWritesWhatTheBurstGivesAlone) {
    const std::int32_t timeMode = plugIn.parameterIndex("Time Mode");
    const std::int32_t delayTime = plugIn.parameterIndex("Delay Time");
    int wrong = 0;
    for (int round = 0; round < 300 && wrong == 0; ++round) {
        plugIn.setParameter(delayTime, 0.25f);
        plugIn.setParameter(timeMode, 0.0f);
        plugIn.setParameter(delayTime, 0.3f);
        plugIn.setParameter(timeMode, 1.0f);
        wrong += !waitUntil([&] { return plugIn.display("Delay Time") == " 125 ms"; }, 2s);
    }
    EXPECT_EQ(wrong, 0) << plugIn.display("Delay Time");
}

/// A host that calls every thread realtime but two: one keeps writing the phaser's Rate, which takes turns with Time
/// Mode and Delay Time, and one keeps saving the project, which waits for their turn to end; so the realtime threads'
/// writes of those are often left behind.
class AHostWithRealtimeWriters : public testing::TestWithParam<int> {
protected:
    AHostWithRealtimeWriters() {
        plugIn.set("Modulation", 0.5f); // the phaser's Rate is shown
        rateWriter_ = std::jthread([this](const std::stop_token& stop) {
            userThread = true;
            const std::int32_t rate = plugIn.parameterIndex("Rate");
            for (int i = 0; !stop.stop_requested(); ++i)
                plugIn.setParameter(rate, static_cast<float>(i % 100) / 100);
        });
        saver_ = std::jthread([this](const std::stop_token& stop) {
            userThread = true;
            while (!stop.stop_requested())
                plugIn.chunk();
        });
    }

    static inline thread_local bool userThread = false;
    InstalledPlugIn plugIn{{.onCallback = [](const HOST::Callback& call) -> std::optional<std::intptr_t> {
        if (call.opcode != HostOpcode::GetProcessLevel) return std::nullopt;
        return userThread ? 1 : 2;
    }}};

private:
    std::jthread rateWriter_, saver_;
};

// Each writes Time Mode and then Delay Time, but its Time Mode only once the writer before it has written its own: so
// every order of the writes ends the round in the Time Mode written last.
TEST_P(AHostWithRealtimeWriters, EndEachRoundInTheTimeModeWrittenLast) {
    const std::int32_t timeMode = plugIn.parameterIndex("Time Mode");
    const std::int32_t delayTime = plugIn.parameterIndex("Delay Time");
    const int writers = GetParam();
    constexpr int rounds = 40'000;
    const auto modeOf = [](int round, int writer) { return (round + writer) % 2 == 0 ? 0.0f : 1.0f; };
    std::atomic<int> modesWritten = 0;
    std::barrier start(writers + 1), finish(writers + 1);

    std::vector<std::jthread> threads;
    for (int writer = 0; writer < writers; ++writer)
        threads.emplace_back([&, writer] {
            for (int round = 0; round < rounds; ++round) {
                start.arrive_and_wait();
                while (modesWritten != writer)
                    std::this_thread::yield();
                plugIn.setParameter(timeMode, modeOf(round, writer));
                ++modesWritten;
                plugIn.setParameter(delayTime, static_cast<float>(writer + 1) / 16);
                finish.arrive_and_wait();
            }
        });

    int earlierModes = 0;
    for (int round = 0; round < rounds; ++round) {
        modesWritten = 0;
        start.arrive_and_wait();
        finish.arrive_and_wait();
        earlierModes += plugIn.display("Time Mode") != (modeOf(round, writers - 1) == 0 ? "Straight" : "ms");
    }
    EXPECT_EQ(earlierModes, 0) << "of " << rounds << " rounds";
}

INSTANTIATE_TEST_SUITE_P(Writers, AHostWithRealtimeWriters, testing::Values(2, 3, 8),
                         [](const auto& info) { return std::to_string(info.param); });

} // namespace
} // namespace QV::TEST
