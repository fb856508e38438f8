#include "fxf/comp/parameters/JointWrites.h"

#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <chrono>
#include <cmath>
#include <functional>
#include <latch>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace QV::FXF::COMP {
namespace {

struct Target {
    char name;
};

using enum JointWrites<Target>::Turn;
using Positions = JointWrites<Target>::Positions;

/// Values from 0 to 1 in sixths, by their number of sixths.
float digit(int sixths) {
    return static_cast<float>(sixths) / 6;
}
int digitOf(float value) {
    return static_cast<int>(std::lround(value * 6));
}
/// A switch with a position for each digit, and one whose positions hold two digits each, shown by the lower one.
constexpr Positions digits{7, digitOf, digit};
constexpr Positions pairsOfDigits{4, [](float value) { return digitOf(value) / 2; },
                                  [](int position) { return digit(2 * position); }};

/// A first writer whose write of 1 is at work until the test lets it go.
class AWriterAtWork : public testing::Test {
protected:
    AWriterAtWork() {
        writes.add(mode, time, pairsOfDigits);
        first_ = std::jthread([this] { writes.write(mode, digit(1), run, WaitForIt); });
        running_.wait();
    }
    ~AWriterAtWork() override { letGo(); }

    void letGo() {
        if (!released_.exchange(true)) release_.count_down();
    }

    JointWrites<Target> writes;
    Target mode{'m'}, time{'t'};
    std::atomic<int> runs = 0;
    std::string ran; ///< by whichever thread runs the writes, one at a time
    const std::function<void(Target&, float)> run = [this](Target& target, float value) {
        ran += target.name + std::to_string(digitOf(value));
        if (runs++ != 0) return;
        running_.count_down();
        release_.wait();
    };

private:
    std::latch running_{1};
    std::latch release_{1};
    std::atomic<bool> released_ = false;
    std::jthread first_;
};

/// Writes left behind, by the first letter of their target and their value, and what the writer at work then runs.
struct LeftBehind {
    const char* left;
    const char* ran;
};

class WritesLeftBehind : public AWriterAtWork, public testing::WithParamInterface<LeftBehind> {};

TEST_P(WritesLeftBehind, RunAsTheyWouldAloneOnceTheWriterAtWorkLetsGo) {
    const std::string left = GetParam().left;
    for (std::size_t at = 0; at + 1 < left.size(); at += 2)
        writes.write(left[at] == 'm' ? mode : time, digit(left[at + 1] - '0'), run, LeaveIt);
    EXPECT_EQ(runs, 1) << "left to the writer at work";
    EXPECT_FALSE(writes.tryBetweenWrites([] { ADD_FAILURE() << "ran beside a write"; }, run));

    std::string seen;
    std::jthread reader([&] { writes.betweenWrites([&] { seen = ran; }, run); });
    letGo();
    reader.join();
    EXPECT_EQ(seen, std::string("m1") + GetParam().ran) << "all that was left has run before anyone else reads";
    EXPECT_TRUE(writes.tryBetweenWrites([] {}, run));
    EXPECT_EQ(ran, seen) << "nothing is left over";
}

// A switch converts the value that it finds, and a value is what it says: so a value makes the values and all but the
// last switch before it pointless, and a switch just after another one takes its place. A switch that a value and
// another switch follow only decides how the value is taken, which its position tells.
INSTANTIATE_TEST_SUITE_P(JointWrites, WritesLeftBehind,
                         testing::Values(LeftBehind{"m2t3m4", "m2t3m4"}, LeftBehind{"m3t4m5", "m2t4m5"},
                                         LeftBehind{"t2m4t3m5", "m4t3m5"}, LeftBehind{"m2m3t4", "m3t4"},
                                         LeftBehind{"t2m3m4", "t2m4"}, LeftBehind{"m2t3m4t5m6t1", "m6t1"},
                                         LeftBehind{"t2t3t4", "t4"}));

// A thread that must not wait writes a switch and then the value for it, again and again, while another keeps taking
// the lock: the value must never run before its switch, nor under the one after it.
TEST(JointWrites, RunPairsLeftBehindInTheirOrderWhileAnotherWriterKeepsTakingTheLock) {
    JointWrites<Target> writes;
    Target mode{'m'}, time{'t'}, other{'o'}, otherValue{'v'};
    writes.add(mode, time, digits);
    writes.add(other, otherValue, digits);
    int modeNow = 0, timeNow = 0, outOfTurn = 0; // by whichever thread runs the writes, one at a time
    const auto run = [&](Target& target, float value) {
        const int number = digitOf(value);
        if (&target == &mode) modeNow = number;
        if (&target != &time) return;
        outOfTurn += number != modeNow;
        timeNow = number;
    };

    constexpr int pairs = 200'000;
    std::atomic<bool> done = false;
    std::jthread holder([&] {
        for (int i = 0; !done; ++i)
            writes.write(other, digit(i % 2), run, WaitForIt);
    });
    for (int pair = 1; pair <= pairs; ++pair) {
        writes.write(mode, digit(pair % 7), run, LeaveIt);
        writes.write(time, digit(pair % 7), run, LeaveIt);
    }
    done = true;
    holder.join();
    writes.betweenWrites([] {}, run);
    EXPECT_EQ(outOfTurn, 0);
    EXPECT_EQ(modeNow, pairs % 7);
    EXPECT_EQ(timeNow, pairs % 7);
}

// Writers that must not wait each write the switch and then the value in every round, while another writer keeps
// taking the lock. Each writes its switch only once the one before it has written its own, so every order of the
// writes ends the round with the last writer's switch.
class ManyWritersLeftBehind : public testing::TestWithParam<int> {};

TEST_P(ManyWritersLeftBehind, EndEachRoundWithTheSwitchWrittenLast) {
    JointWrites<Target> writes;
    Target mode{'m'}, time{'t'}, other{'o'}, otherValue{'v'};
    writes.add(mode, time, digits);
    writes.add(other, otherValue, digits);
    float modeNow = 0; // by whichever thread runs the writes, one at a time
    const auto run = [&](Target& target, float value) {
        if (&target == &mode) modeNow = value;
    };

    constexpr int rounds = 20'000;
    const int writers = GetParam();
    const auto modeOf = [](int round, int writer) { return static_cast<float>((round + writer) % 2); };
    std::atomic<int> switchesWritten = 0;
    std::barrier start(writers + 1), finish(writers + 1);

    std::atomic<bool> done = false;
    std::jthread holder([&] {
        for (int i = 0; !done; ++i)
            writes.write(other, static_cast<float>(i % 2), run, WaitForIt);
    });
    std::vector<std::jthread> threads;
    for (int writer = 0; writer < writers; ++writer)
        threads.emplace_back([&, writer] {
            for (int round = 0; round < rounds; ++round) {
                start.arrive_and_wait();
                while (switchesWritten != writer)
                    std::this_thread::yield();
                writes.write(mode, modeOf(round, writer), run, LeaveIt);
                ++switchesWritten;
                writes.write(time, static_cast<float>(writer) / 8, run, LeaveIt);
                finish.arrive_and_wait();
            }
        });

    int earlierSwitch = 0;
    for (int round = 0; round < rounds; ++round) {
        switchesWritten = 0;
        start.arrive_and_wait();
        finish.arrive_and_wait();
        writes.betweenWrites([&] { earlierSwitch += modeNow != modeOf(round, writers - 1); }, run);
    }
    done = true;
    EXPECT_EQ(earlierSwitch, 0) << "of " << rounds << " rounds";
}

INSTANTIATE_TEST_SUITE_P(JointWrites, ManyWritersLeftBehind, testing::Values(2, 3, 8),
                         [](const auto& info) { return std::to_string(info.param) + "Writers"; });

// A host that reads back what it has just written must find it, though the writer at work has yet to run it.
TEST_F(AWriterAtWork, ShowsEachTargetsNewestWriteLeftBehindUntilItHasRun) {
    EXPECT_EQ(writes.leftBehind(mode), std::nullopt) << "the write at work is not left behind";
    writes.write(mode, digit(2), run, LeaveIt);
    EXPECT_EQ(writes.leftBehind(mode), digit(2));
    EXPECT_EQ(writes.leftBehind(time), std::nullopt);
    writes.write(time, digit(3), run, LeaveIt);
    writes.write(mode, digit(5), run, LeaveIt);
    EXPECT_EQ(writes.leftBehind(mode), digit(5)) << "exactly, not its position";
    EXPECT_EQ(writes.leftBehind(time), digit(3));

    letGo();
    writes.betweenWrites([] {}, run);
    EXPECT_EQ(writes.leftBehind(mode), std::nullopt);
    EXPECT_EQ(writes.leftBehind(time), std::nullopt);
}

// Or an edit on the UI thread would read, and tell the host, the value from before it.
TEST_F(AWriterAtWork, HoldsUpAnyOtherWriterUntilItsWriteHasRun) {
    std::atomic<int> runsOnReturn = -1;
    std::jthread second([&] {
        writes.write(mode, digit(2), run, WaitForIt);
        runsOnReturn = runs.load();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(runsOnReturn, -1) << "returned while its write was still waiting";
    letGo();
    ASSERT_TRUE(TEST::waitUntil([&] { return runsOnReturn >= 0; }));
    EXPECT_EQ(runsOnReturn, 2);
}

} // namespace
} // namespace QV::FXF::COMP
