#include "plugin/InstalledPlugIn.h"
#include "support/WaitUntil.h"

#include <gmock/gmock.h>

#include <deque>
#include <future>
#include <mutex>
#include <thread>

namespace QV::TEST {
namespace {

using HOST::HostOpcode;
using HOST::Opcode;
using namespace std::chrono_literals;

/// The host's own UI thread, played by the test's thread: between its own calls it runs what the host's other
/// threads hand it, as a GTK host does with what it must not do elsewhere.
class HostUiThread {
public:
    /// Any other thread. False when the work was not done within the patience, as in a deadlock.
    bool runAndWait(std::function<void()> work) {
        auto done = std::make_shared<std::promise<void>>();
        auto finished = done->get_future();
        {
            const std::scoped_lock lock(mutex_);
            waiting_.push_back([work = std::move(work), done] {
                work();
                done->set_value();
            });
        }
        return finished.wait_for(10s) == std::future_status::ready;
    }

    /// This thread.
    void serve() {
        for (std::unique_lock lock(mutex_); !waiting_.empty(); lock.lock()) {
            const auto work = std::move(waiting_.front());
            waiting_.pop_front();
            lock.unlock();
            work();
        }
    }

private:
    std::mutex mutex_;
    std::deque<std::function<void()>> waiting_;
};

/// What the host saw of the plug-in's display updates.
struct DisplayUpdates {
    std::atomic<int> count = 0;
    std::atomic<int> onTheAudioThread = 0;
    std::atomic<int> withoutProgramName = 0;
    std::atomic<int> stuck = 0;

    std::mutex mutex;
    std::string lastName; ///< of the parameter that follows the mode
};

TEST(DisplayUpdates, OfModesAutomatedOnTheAudioThreadReachTheHostElsewhereAndNeverStallIt) {
    std::atomic<std::thread::id> audioThread;
    std::atomic<InstalledPlugIn*> self = nullptr;
    HostUiThread hostUi;
    DisplayUpdates seen;
    InstalledPlugIn plugIn({.onCallback = [&](const HOST::Callback& call) -> std::optional<std::intptr_t> {
        const bool onAudioThread = std::this_thread::get_id() == audioThread.load();
        if (call.opcode == HostOpcode::GetProcessLevel) return onAudioThread ? 2 : 1;
        if (call.opcode != HostOpcode::UpdateDisplay || !self) return std::nullopt;

        seen.onTheAudioThread += onAudioThread;
        seen.withoutProgramName += self.load()->text(Opcode::GetProgramName).empty();
        seen.stuck += !hostUi.runAndWait([&] {
            const std::string name = self.load()->text(Opcode::GetParameterName, 9);
            const std::scoped_lock lock(seen.mutex);
            seen.lastName = name;
        });
        ++seen.count;
        return 1;
    }});
    self = &plugIn;
    plugIn.resume(48000, 128);
    const std::int32_t mode = plugIn.parameterIndex("Mode");

    // Modern, Vintage and Diffusion in turn until the host has been told a few times meanwhile, and Vintage last. A
    // change waits for a block that the state calls leave alone, so the last blocks are played without them.
    std::atomic<bool> automated = false, quiet = false;
    std::jthread audio([&] {
        audioThread = std::this_thread::get_id();
        std::array<float, 128> left{}, right{};
        const auto play = [&](int blocks) {
            for (int block = 0; block < blocks; ++block)
                plugIn.process(std::array{left.data(), right.data()}, std::array{left.data(), right.data()}, 128);
        };
        for (int change = 0; (change < 200 || seen.count < 5) && change < 100'000 && seen.stuck == 0; ++change) {
            plugIn.setParameter(mode, static_cast<float>(change % 3) / 2);
            play(8);
        }
        plugIn.setParameter(mode, 0.5f);
        play(8);
        automated = true;
        while (!quiet)
            std::this_thread::yield();
        play(8);
    });

    // Each of these takes the state lock, and so waits for a block that is running.
    for (int call = 0; !automated; ++call) {
        plugIn.dispatch(Opcode::SetSampleRate, 0, 0, nullptr, call % 2 == 0 ? 44100.0f : 48000.0f);
        plugIn.dispatch(Opcode::StopProcess);
        plugIn.dispatch(Opcode::StartProcess);
        hostUi.serve();
    }
    quiet = true;
    audio.join();

    EXPECT_TRUE(waitUntil([&] {
        hostUi.serve();
        const std::scoped_lock lock(seen.mutex);
        return seen.lastName == "Quality";
    })) << "the host learns of the last change too";
    EXPECT_EQ(seen.onTheAudioThread, 0);
    EXPECT_EQ(seen.withoutProgramName, 0);
    EXPECT_EQ(seen.stuck, 0);
    self = nullptr; // the host's UI thread serves no more
}

} // namespace
} // namespace QV::TEST
