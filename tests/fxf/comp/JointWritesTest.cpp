#include "fxf/comp/parameters/JointWrites.h"

#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <latch>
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
        writes.add(mode);
        writes.add(time);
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

TEST_F(AWriterAtWork, NeverHoldsUpTheAudioThreadAndRunsWhatItLeftInOrderBeforeAnyoneElseReads) {
    writes.write(mode, 2, run, LeaveIt);
    writes.write(time, 3, run, LeaveIt);
    writes.write(mode, 4, run, LeaveIt);
    EXPECT_EQ(runs, 1) << "left to the writer at work";
    EXPECT_FALSE(writes.tryBetweenWrites([] { ADD_FAILURE() << "ran beside a write"; }, run));

    std::atomic<int> reads = 0;
    std::string seen;
    std::jthread reader([&] {
        writes.betweenWrites(
            [&] {
                seen = ran;
                ++reads;
            },
            run);
    });
    letGo();
    reader.join();
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(seen, "m1t3m4") << "a later write to the mode replaced the one still waiting";
    EXPECT_TRUE(writes.tryBetweenWrites([] {}, run));
    EXPECT_EQ(ran, "m1t3m4") << "nothing is left over";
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
