/*
 * Checks that values posted to a mailbox reach their slots on the audio side with the newest write
 * kept and in the order posted. The first test interleaves the calls on one thread through a hook
 * that runs while a value is applied; the second races a writer against a thread that keeps
 * delivering.
 */
#include "fxf/comp/parameters/DspMailbox.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace QV::FXF::COMP {
namespace {

class TestSlot final : public DspMailbox::Slot {
public:
    using Slot::shownValue;

    float onDsp = 0;
    std::function<void()> whenApplied = [] {};

private:
    void applyToDsp(float value) override {
        onDsp = value;
        whenApplied();
    }
    float readFromDsp() const override { return onDsp; }
    bool followsDsp() const override { return true; }
};

TEST(DspMailbox, NeitherAnOlderDeliveryNorARepostHidesANewerWrite) {
    DspMailbox mailbox;
    TestSlot slot;
    mailbox.add(slot);

    // Posts 2 while 1 is being applied, which puts a newer write in the middle of an older
    // delivery.
    slot.whenApplied = [&] { mailbox.post(slot, 2); };
    mailbox.post(slot, 1);
    mailbox.deliver();
    mailbox.publish();
    mailbox.repost(slot);
    EXPECT_EQ(slot.shownValue(), 2);

    // Without this, the delivery below would post yet another value.
    slot.whenApplied = [] {};
    mailbox.deliver();
    EXPECT_EQ(slot.onDsp, 2);
}

TEST(DspMailbox, AWriteNeverOvertakesAnEarlierOneWhileDeliveriesRun) {
    // Well below 2^24, so a float counts the rounds exactly.
    constexpr float rounds = 200'000;
    DspMailbox mailbox;
    std::vector<TestSlot> slots(32);
    for (TestSlot& slot : slots)
        mailbox.add(slot);
    TestSlot& first = slots.front();
    TestSlot& second = slots.back();

    // The writer waits for each round, so that no write is replaced and every one must arrive in its turn.
    std::atomic<float> roundsSeen = 0;
    int overtakes = 0;
    second.whenApplied = [&] {
        // Runs on the delivering thread as the second slot gets its value; the first, posted
        // earlier, must already hold the same round.
        overtakes += first.onDsp != second.onDsp;
        roundsSeen = second.onDsp;
    };
    std::jthread dspSide([&](std::stop_token stop) {
        while (!stop.stop_requested())
            mailbox.deliver();
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    for (float round = 1; round <= rounds && std::chrono::steady_clock::now() < deadline; ++round) {
        mailbox.post(first, round);
        mailbox.post(second, round);
        // Keeps the scan busy, so that the next round lands in the middle of one.
        while (roundsSeen != round)
            mailbox.post(slots[1], round);
    }
    // Assigning an empty thread stops and joins the old one, after which the plain `overtakes` can
    // be read.
    dspSide = {};
    EXPECT_GT(roundsSeen, 0);
    EXPECT_EQ(overtakes, 0);
}

} // namespace
} // namespace QV::FXF::COMP
