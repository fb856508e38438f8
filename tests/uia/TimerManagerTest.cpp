/*
 * Drives the timer manager by hand: a bridge without a clock stands in for the native timer, and
 * the tests call tick() themselves. The period that the bridge last received lands in the fixture,
 * where a test can read it although the manager owns the bridge.
 */
#include "Recorder.h"
#include "uia/events/EventTimerManager.h"

#include <gmock/gmock.h>

namespace QV::UIA {
namespace {

using TEST::Recorder;

/// Shows the native timer's period, or 0 while it is stopped.
struct ManualBridge : AbstractEventTimerManagerOsBridge {
    explicit ManualBridge(std::int32_t& runningPeriodMs) : periodMs(runningPeriodMs) {}
    void start(std::int32_t period) override { periodMs = period; }
    void stop() override { periodMs = 0; }
    std::int32_t& periodMs;
};

struct TimerManager : testing::Test {
    // Declared before the manager, since the bridge inside it keeps a reference to this.
    std::int32_t nativePeriodMs = 0;
    EventTimerManager timers{std::make_unique<ManualBridge>(nativePeriodMs)};
};

TEST_F(TimerManager, RoundsPeriodsToTheBaseWithHalvesGoingDown) {
    // With the base of 40 ms, 60 is 1.5 periods and goes down to one, while 61 goes up to two and
    // so fires in three of six ticks. 20 would go down to none, but one tick is the least.
    for (const auto& [requestedMs, eventsInSixTicks] :
         {std::pair{0, 6}, {20, 6}, {40, 6}, {60, 6}, {61, 3}, {100, 3}, {101, 2}}) {
        Recorder target;
        const auto* entry = timers.addTimer(target, requestedMs, 0);
        for (int tick = 0; tick < 6; ++tick)
            timers.tick();
        EXPECT_EQ(target.count(EventTimer), eventsInSixTicks) << requestedMs;
        timers.removeTimer(target, entry);
    }
}

TEST_F(TimerManager, ServesHigherPrioritiesFirstAndEqualOnesInOrder) {
    Recorder target;
    std::vector<const TimerEntry*> served;
    target.handler = [&](EventId, void* tick) { return served.emplace_back(payloadAs<TimerTick>(tick).entry); };
    const auto* low = timers.addTimer(target, 0, -10);
    const auto* first = timers.addTimer(target, 0, 0);
    const auto* second = timers.addTimer(target, 0, 0);
    timers.tick();
    EXPECT_THAT(served, testing::ElementsAre(first, second, low));
}

TEST_F(TimerManager, RunsTheNativeTimerOnlyWhileThereAreEntries) {
    Recorder target, stranger;
    timers.setBasePeriod(0);
    const auto* entry = timers.addTimer(target, 0, 0);
    // Refused while an entry exists, as the 0 was before, so the period stays 40.
    timers.setBasePeriod(10);
    timers.removeTimer(stranger, entry);
    timers.removeTimer(target, nullptr);
    EXPECT_EQ(nativePeriodMs, 40);

    timers.removeTimer(target, entry);
    EXPECT_EQ(nativePeriodMs, 0);
    timers.setBasePeriod(10);
    timers.addTimer(target, 0, 0);
    EXPECT_EQ(nativePeriodMs, 10);
}

TEST_F(TimerManager, DeliversNothingToATimerRemovedDuringATickEvenInANestedOne) {
    Recorder target, follower;
    const auto* own = timers.addTimer(target, 0, 0);
    const auto* next = timers.addTimer(follower, 0, 0);
    // Both timers go before the nested tick, so neither that one nor the rest of the outer one may
    // reach them.
    target.handler = [&](EventId, void*) {
        timers.removeTimer(target, own);
        timers.removeTimer(follower, next);
        timers.tick();
        return true;
    };
    timers.tick();
    timers.tick();
    EXPECT_EQ(target.count(EventTimer), 1);
    EXPECT_EQ(follower.count(EventTimer), 0);
    EXPECT_EQ(nativePeriodMs, 0);
}

TEST_F(TimerManager, CatchesUpOnlyAfterTwoBasePeriods) {
    Recorder target;
    // An hour cannot pass during the test, so catchUp() has to do nothing. With 1 ms below, two
    // periods are soon over.
    timers.setBasePeriod(3'600'000);
    const auto* entry = timers.addTimer(target, 0, 0);
    timers.tick();
    timers.catchUp();
    EXPECT_EQ(target.count(EventTimer), 1);

    timers.removeTimer(target, entry);
    timers.setBasePeriod(1);
    timers.addTimer(target, 0, 0);
    EXPECT_TRUE(TEST::waitUntil([&] { return timers.catchUp(), target.count(EventTimer) == 2; }));
}

} // namespace
} // namespace QV::UIA
