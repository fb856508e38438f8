#include "plugin/InstalledPlugIn.h"
#include "support/WaitUntil.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <future>
#include <optional>
#include <thread>
#include <vector>

namespace QV::TEST {
namespace {

using HOST::HostOpcode;
using HOST::Opcode;

/// Instances of the installed plug-in in one process, each with a handler of its display updates.
class Instances {
public:
    using Handler = std::function<void(int self)>;

    Instances(int count, Handler handler) : handler_(std::move(handler)), plugIns_(count), states_(count) {
        for (int self = 0; self < count; ++self) {
            plugIns_[self].emplace(HOST::HostSettings{
                .onCallback = [this, self](const HOST::Callback& call) -> std::optional<std::intptr_t> {
                    if (call.opcode != HostOpcode::UpdateDisplay || !ready_) return std::nullopt;
                    handler_(self);
                    return 1;
                }});
            states_[self] = plugIns_[self]->chunk();
        }
        ready_ = true;
    }

    ~Instances() { ready_ = false; }

    InstalledPlugIn& operator[](int self) { return *plugIns_.at(self); }

    /// Loads the instance's own state again, which it answers with a display update at the end of the call.
    void change(int self) { EXPECT_EQ(plugIns_.at(self)->setChunk(states_.at(self)), std::ssize(states_.at(self))); }

private:
    Handler handler_;
    std::atomic<bool> ready_ = false;
    std::vector<std::optional<InstalledPlugIn>> plugIns_;
    std::vector<HOST::Chunk> states_;
};

/// The instances whose display updates the calling thread is inside. A helper thread that the host waits for is inside
/// them too.
thread_local std::vector<int> updatesEntered;

// A host may call the other instances only from inside its handler of the first one's update, on that thread or on a
// helper thread that it waits for; their handlers change the first one in turn, which must wait.
class UpdatesFromInsideAnothers : public testing::TestWithParam<bool> {
protected:
    const bool onAHelperThread = GetParam();

    void asTheHost(const std::function<void()>& work) const {
        if (!onAHelperThread) return work();
        auto helper = std::async(std::launch::async, [&, entered = updatesEntered] {
            updatesEntered = entered;
            work();
        });
        if (helper.wait_for(defaultPatience) == std::future_status::ready) return;
        // The helper would outlive what it works on.
        ADD_FAILURE() << "the host's helper thread is stuck";
        std::_Exit(EXIT_FAILURE);
    }
};

TEST_P(UpdatesFromInsideAnothers, ReachEveryInstanceButNeverComeInsideTheirOwn) {
    constexpr int instanceCount = 3, changes = 35;
    std::array<std::atomic<int>, instanceCount> updates{};
    std::atomic<int> nested = 0, deepest = 0;
    std::optional<Instances> instances;
    instances.emplace(instanceCount, [&](int self) {
        nested += std::ranges::count(updatesEntered, self);
        updatesEntered.push_back(self);
        deepest = std::max(deepest.load(), static_cast<int>(updatesEntered.size()));
        (*instances)[self].text(Opcode::GetProgramName);
        asTheHost([&] {
            for (int other = 0; other < instanceCount; ++other)
                if ((self == 0) != (other == 0)) instances->change(other);
        });
        updatesEntered.pop_back();
        ++updates[self];
    });

    for (int change = 0; change < changes; ++change)
        instances->change(0);

    EXPECT_GE(updates[0], changes);
    for (int other = 1; other < instanceCount; ++other)
        EXPECT_EQ(updates[other], updates[0]) << "instance " << other << ", changed in each update of the first";
    EXPECT_EQ(nested, 0);
    EXPECT_LE(deepest, instanceCount);
    instances.reset();
}

INSTANTIATE_TEST_SUITE_P(OnTheThreadOrAHelper, UpdatesFromInsideAnothers, testing::Bool());

TEST(DisplayUpdates, OfOneInstanceGoOutWhileTheHostTakesItsTimeOverAnothers) {
    std::atomic<bool> handlingFirst = false, secondTold = false, giveUp = false;
    std::optional<Instances> instances;
    instances.emplace(2, [&](int self) {
        if (self == 1) {
            secondTold = true;
            return;
        }
        handlingFirst = true;
        // As long as the second instance's update takes to come, within reason.
        EXPECT_TRUE(waitUntil([&] { return secondTold || giveUp; }));
        handlingFirst = false;
    });

    std::jthread first([&] { instances->change(0); });
    ASSERT_TRUE(waitUntil([&] { return handlingFirst.load(); }));
    instances->change(1);
    EXPECT_TRUE(secondTold) << "within the host's call of the second instance";
    giveUp = true;
    first.join();
    instances.reset();
}

} // namespace
} // namespace QV::TEST
