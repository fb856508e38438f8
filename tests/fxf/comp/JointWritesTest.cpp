#include "fxf/comp/parameters/JointWrites.h"

#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <latch>
#include <optional>
#include <string>
#include <thread>

namespace QV::FXF::COMP {
namespace {

struct Target {
    char name;
};

using enum JointWrites<Target>::Turn;

/// A first writer whose write of 1 is at work until the test lets it go.
class AWriterAtWork : public testing::Test {
protected:
    AWriterAtWork() {
        writes.add(mode, time);
        first_ = std::jthread([this] { writes.write(mode, 1, run, WaitForIt); });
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
        ++runs;
        ran += target.name + std::to_string(static_cast<int>(value));
        if (value != 1) return;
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
        writes.write(left[at] == 'm' ? mode : time, static_cast<float>(left[at + 1] - '0'), run, LeaveIt);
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
// last switch before it pointless, and a switch just after another one takes its place.
INSTANTIATE_TEST_SUITE_P(JointWrites, WritesLeftBehind,
                         testing::Values(LeftBehind{"m2t3m4", "m2t3m4"}, LeftBehind{"t2m3t4m5", "m3t4m5"},
                                         LeftBehind{"m2m3t4", "m3t4"}, LeftBehind{"t2m3m4", "t2m4"},
                                         LeftBehind{"m2t3m4t5m6t7", "m6t7"}, LeftBehind{"t2t3t4", "t4"}));

// A thread that must not wait writes a switch and then the value for it, again and again, while another keeps taking
// the lock: the value must never run before its switch, nor under the one after it.
TEST(JointWrites, RunPairsLeftBehindInTheirOrderWhileAnotherWriterKeepsTakingTheLock) {
    JointWrites<Target> writes;
    Target mode{'m'}, time{'t'}, other{'o'}, otherValue{'v'};
    writes.add(mode, time);
    writes.add(other, otherValue);
    int modeNow = 0, timeNow = 0, outOfTurn = 0; // by whichever thread runs the writes, one at a time
    const auto run = [&](Target& target, float value) {
        const int number = static_cast<int>(value);
        if (&target == &mode) modeNow = number;
        if (&target != &time) return;
        outOfTurn += number != modeNow;
        timeNow = number;
    };

    constexpr int pairs = 200'000;
    std::atomic<bool> done = false;
    std::jthread holder([&] {
        for (int i = 0; !done; ++i)
            writes.write(other, static_cast<float>(i % 2), run, WaitForIt);
    });
    for (int pair = 1; pair <= pairs; ++pair) {
        writes.write(mode, static_cast<float>(pair), run, LeaveIt);
        writes.write(time, static_cast<float>(pair), run, LeaveIt);
    }
    done = true;
    holder.join();
    writes.betweenWrites([] {}, run);
    EXPECT_EQ(outOfTurn, 0);
    EXPECT_EQ(modeNow, pairs);
    EXPECT_EQ(timeNow, pairs);
}

// A host that reads back what it has just written must find it, though the writer at work has yet to run it.
TEST_F(AWriterAtWork, ShowsEachTargetsNewestWriteLeftBehindUntilItHasRun) {
    EXPECT_EQ(writes.leftBehind(mode), std::nullopt) << "the write at work is not left behind";
    writes.write(mode, 2, run, LeaveIt);
    EXPECT_EQ(writes.leftBehind(mode), 2);
    EXPECT_EQ(writes.leftBehind(time), std::nullopt);
    writes.write(time, 3, run, LeaveIt);
    writes.write(mode, 4, run, LeaveIt);
    EXPECT_EQ(writes.leftBehind(mode), 4);
    EXPECT_EQ(writes.leftBehind(time), 3);

    letGo();
    writes.betweenWrites([] {}, run);
    EXPECT_EQ(writes.leftBehind(mode), std::nullopt);
    EXPECT_EQ(writes.leftBehind(time), std::nullopt);
}

// Or an edit on the UI thread would read, and tell the host, the value from before it.
TEST_F(AWriterAtWork, HoldsUpAnyOtherWriterUntilItsWriteHasRun) {
    std::atomic<int> runsOnReturn = -1;
    std::jthread second([&] {
        writes.write(mode, 2, run, WaitForIt);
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
