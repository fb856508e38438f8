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

TEST(JointWrites, AWriteThatComesWhileAnotherRunsWaitsItsTurnInOrder) {
    JointWrites<Target> writes;
    Target mode{'m'}, time{'t'};
    writes.add(mode);
    writes.add(time);

    // Writes that come from within a write are like those of another thread that finds the first one at work, except
    // that they cannot wait for their turn.
    std::string ran;
    const auto run = [&](Target& target, float value) {
        ran += target.name + std::to_string(static_cast<int>(value));
        if (value == 1) {
            writes.write(
                time, 2, [](Target&, float) { FAIL() << "runs the write of another"; }, WaitForIt);
            writes.write(
                mode, 3, [](Target&, float) {}, WaitForIt);
            writes.write(
                time, 4, [](Target&, float) {}, WaitForIt);
            ran += '|';
        }
    };
    writes.write(mode, 1, run, WaitForIt);
    EXPECT_EQ(ran, "m1|m3t4") << "the second write to the time replaced the first";

    ran.clear();
    writes.write(time, 5, run, WaitForIt);
    EXPECT_EQ(ran, "t5") << "and nothing is left over";
}

/// A first writer whose write of 1 is at work until the test lets it go.
class AWriterAtWork : public testing::Test {
protected:
    AWriterAtWork() {
        writes.add(mode);
        first_ = std::jthread([this] { writes.write(mode, 1, run, WaitForIt); });
        running_.wait();
    }
    ~AWriterAtWork() override { letGo(); }

    void letGo() {
        if (!released_.exchange(true)) release_.count_down();
    }

    JointWrites<Target> writes;
    Target mode{'m'};
    std::atomic<int> runs = 0;
    const std::function<void(Target&, float)> run = [this](Target&, float value) {
        ++runs;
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

TEST_F(AWriterAtWork, NeverHoldsUpTheAudioThreadNorHidesAWriteStillWaitingFromAReader) {
    writes.write(mode, 2, run, LeaveIt);
    EXPECT_EQ(runs, 1) << "left to the writer at work";

    std::atomic<int> reads = 0;
    int seen = 0;
    std::jthread reader([&] {
        writes.read([&] {
            seen = runs;
            ++reads;
        });
    });
    ASSERT_TRUE(TEST::waitUntil([&] { return reads > 0; }));
    letGo();
    reader.join();
    EXPECT_EQ(seen, 2);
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
