#include "plugin/AudioThreadPool.h"
#include "plugin/InstalledPlugIn.h"
#include "support/WaitUntil.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <deque>
#include <future>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace QV::TEST {
namespace {

using HOST::HostOpcode;
using HOST::Opcode;
using namespace std::chrono_literals;

/// The host's own UI thread, played by the test's thread: between its own calls it runs what the host's other
/// threads hand it, as a GTK host does with what it must not do elsewhere.
class HostUiThread {
public:
    /// Any thread; the host's UI thread runs the work at once. False when the work was not done within the patience,
    /// as in a deadlock.
    bool runAndWait(std::function<void()> work) {
        if (std::this_thread::get_id() == thread_) {
            work();
            return true;
        }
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

    bool isThisThread() const { return std::this_thread::get_id() == thread_; }

private:
    const std::thread::id thread_ = std::this_thread::get_id();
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

// An autosave thread and the host's UI thread read the state at once, while another loads one of two states in turn:
// each copy must be whole, one of the two byte for byte, however the reads and loads fall.
TEST(StateChunk, IsWholeForEachOfSeveralHostThreadsThatReadItAtOnce) {
    InstalledPlugIn plugIn;
    plugIn.resume(48000, 128);
    std::array<HOST::Chunk, 2> states;
    for (std::size_t state = 0; state < states.size(); ++state) {
        plugIn.set("Feedback", state == 0 ? 0.25f : 0.75f);
        states[state] = plugIn.chunk();
    }
    ASSERT_NE(states[0], states[1]);
    ASSERT_EQ(plugIn.setChunk(states[0]), std::ssize(states[0]));
    ASSERT_EQ(plugIn.chunk(), states[0]) << "a state loaded is saved as it was";

    constexpr int readsEach = 1500;
    std::atomic<int> torn = 0, refused = 0;
    std::atomic<bool> readersDone = false;
    {
        std::jthread loader([&] {
            for (std::size_t load = 0; !readersDone; ++load)
                refused += plugIn.setChunk(states[load % 2]) != std::ssize(states[load % 2]);
        });
        std::vector<std::jthread> readers;
        for (int reader = 0; reader < 3; ++reader)
            readers.emplace_back([&] {
                for (int read = 0; read < readsEach; ++read) {
                    const HOST::Chunk copy = plugIn.chunk();
                    torn += copy != states[0] && copy != states[1];
                }
            });
        readers.clear();
        readersDone = true;
    }
    EXPECT_EQ(torn, 0) << "of " << 3 * readsEach << " copies";
    EXPECT_EQ(refused, 0);
}

// Under ThreadSanitizer too: the pool's members, the writers and the state calls share no unguarded data.
TEST(AudioThreadPool, PlaysWhileWritersAndStateCallsRunOnTheSameCore) {
    AudioThreadPool pool;
    pool.play(300);
    ASSERT_TRUE(pool.finished);
    const bool inMilliseconds = pool.plugIn.display("Time Mode") == "ms";
    EXPECT_EQ(pool.plugIn.display("Delay Time").ends_with(" ms"), inMilliseconds) << "the time goes with its mode";
}

// The plug-in's own UI thread must not make the callback: the host's UI thread would then wait for it to answer the
// program name, while it waits in the callback for the host's UI thread.
TEST(DisplayUpdates, ReachAHostThatHandsThemToItsUiThreadAndWaitsThereOnlyOnThreadsItCallsFrom) {
    std::atomic<std::thread::id> audioThread, workerThread;
    std::atomic<InstalledPlugIn*> self = nullptr;
    HostUiThread hostUi;
    std::atomic<int> updates = 0, stuck = 0, onAThreadOfOurs = 0, unnamed = 0;
    InstalledPlugIn plugIn({.onCallback = [&](const HOST::Callback& call) -> std::optional<std::intptr_t> {
        const auto thread = std::this_thread::get_id();
        if (call.opcode == HostOpcode::GetProcessLevel) return thread == audioThread.load() ? 2 : 1;
        if (call.opcode != HostOpcode::UpdateDisplay || !self) return std::nullopt;

        onAThreadOfOurs += !hostUi.isThisThread() && thread != workerThread.load();
        stuck += !hostUi.runAndWait([&] {
            unnamed += self.load()->text(Opcode::GetProgramName).empty();
            // As older hosts did; with no editor open there is nothing to idle, and nothing to wait for.
            self.load()->dispatch(Opcode::IdleEditor);
        });
        ++updates;
        return 1;
    }});
    self = &plugIn;
    plugIn.resume(48000, 128);
    const std::int32_t timeMode = plugIn.parameterIndex("Time Mode");

    std::atomic<bool> done = false;
    std::jthread audio([&] {
        audioThread = std::this_thread::get_id();
        std::array<float, 128> left{}, right{};
        for (int change = 0; (updates < 10 || change < 50) && change < 20'000 && stuck == 0; ++change) {
            plugIn.setParameter(timeMode, static_cast<float>(change % 3) / 2);
            for (int block = 0; block < 4; ++block)
                plugIn.process(std::array{left.data(), right.data()}, std::array{left.data(), right.data()}, 128);
        }
        done = true;
    });
    // A thread of the host's that shows the parameters, as a generic editor does. Its last call may still be telling
    // the host's UI thread of an update, which serves until then.
    std::atomic<bool> shown = false;
    std::jthread worker([&] {
        workerThread = std::this_thread::get_id();
        while (!done)
            plugIn.text(Opcode::GetParameterDisplay, 1);
        shown = true;
    });
    while (!shown)
        hostUi.serve();
    audio.join();
    worker.join();

    EXPECT_GE(updates, 10);
    EXPECT_EQ(stuck, 0);
    EXPECT_EQ(onAThreadOfOurs, 0);
    EXPECT_EQ(unnamed, 0);
    self = nullptr;
}

/// How many callbacks of the plug-in's the calling thread is inside. A thread that the host sets to work for one of
/// them, and waits for, is inside it too.
thread_local int callbacksEntered = 0;

// Hosts answer an update by reading the texts and the program name at once, from inside the callback; the mode,
// automated in every block, keeps asking for more. A callback that came from any of those reads would come inside
// another, as deep as the host keeps reading.
TEST(DisplayUpdates, NeverComeInsideAnotherToAHostThatReadsTextsAndTheProgramNameWithinEach) {
    std::atomic<std::thread::id> audioThread;
    std::atomic<InstalledPlugIn*> self = nullptr;
    std::atomic<int> updates = 0, nested = 0, deepest = 0;
    InstalledPlugIn plugIn({.onCallback = [&](const HOST::Callback& call) -> std::optional<std::intptr_t> {
        if (call.opcode == HostOpcode::GetProcessLevel) return std::this_thread::get_id() == audioThread.load() ? 2 : 1;
        if (call.opcode != HostOpcode::UpdateDisplay || !self) return std::nullopt;

        nested += callbacksEntered > 0;
        deepest = std::max(deepest.load(), callbacksEntered);
        const int depth = ++callbacksEntered;
        std::jthread programName([&, depth] {
            callbacksEntered = depth;
            self.load()->text(Opcode::GetProgramName);
        });
        for (std::int32_t index = 0; index < self.load()->record().parameterCount; ++index)
            self.load()->text(Opcode::GetParameterDisplay, index);
        programName.join();
        --callbacksEntered;
        ++updates;
        return 1;
    }});
    self = &plugIn;
    plugIn.resume(48000, 128);
    const std::int32_t mode = plugIn.parameterIndex("Mode");

    std::atomic<bool> done = false;
    std::jthread audio([&] {
        audioThread = std::this_thread::get_id();
        std::array<float, 128> left{}, right{};
        for (int block = 0; (block < 2000 || updates < 200) && block < 200'000 && nested == 0; ++block) {
            plugIn.setParameter(mode, static_cast<float>(block % 3) / 2);
            plugIn.process(std::array{left.data(), right.data()}, std::array{left.data(), right.data()}, 128);
        }
        done = true;
    });
    // The host's GUI thread, showing a value.
    while (!done)
        plugIn.text(Opcode::GetParameterDisplay, mode);
    audio.join();

    EXPECT_GE(updates, 200);
    EXPECT_EQ(nested, 0) << "as deep as " << deepest;
    self = nullptr;
}

// The host is never called while a lock of ours is held: its answer for the time may wait for another of its threads,
// and that one may be changing the rate, which waits for the block.
TEST(HostAnswers, MayWaitForAnotherOfTheHostsThreadsToChangeTheRate) {
    std::atomic<std::thread::id> audioThread;
    std::atomic<InstalledPlugIn*> self = nullptr;
    std::atomic<bool> asked = false, stuck = false;
    std::future<void> rateChange; // ends once the block does, at the latest
    InstalledPlugIn plugIn({.onCallback = [&](const HOST::Callback& call) -> std::optional<std::intptr_t> {
        if (call.opcode != HostOpcode::GetTime || std::this_thread::get_id() != audioThread.load() ||
            asked.exchange(true))
            return std::nullopt;
        rateChange = std::async(std::launch::async,
                                [&] { self.load()->dispatch(Opcode::SetSampleRate, 0, 0, nullptr, 44100.0f); });
        stuck = rateChange.wait_for(10s) != std::future_status::ready;
        return std::nullopt;
    }});
    self = &plugIn;
    plugIn.resume(48000, 128);
    std::jthread([&] {
        audioThread = std::this_thread::get_id();
        std::array<float, 128> left{}, right{};
        plugIn.process(std::array{left.data(), right.data()}, std::array{left.data(), right.data()}, 128);
    }).join();
    rateChange.wait();
    EXPECT_TRUE(asked);
    EXPECT_FALSE(stuck);
}

// Hosts guard their graph with one lock, held around such calls as effMainsChanged and effClose and taken again in
// their callback handler: a callback made meanwhile on a thread that the host never made waits there for ever.
TEST(HostCallbacks, ComeOnlyOnTheThreadOfAHostThatHoldsItsEngineLockAroundSuspendAndClose) {
    const auto hostThread = std::this_thread::get_id();
    std::atomic<std::thread::id> audioThread;
    std::recursive_mutex engine;
    std::atomic<int> stalled = 0, elsewhere = 0;
    std::optional<InstalledPlugIn> plugIn;
    plugIn.emplace(HOST::HostSettings{.onCallback = [&](const HOST::Callback&) -> std::optional<std::intptr_t> {
        const auto thread = std::this_thread::get_id();
        elsewhere += thread != hostThread && thread != audioThread.load();
        // Where a host would wait for ever, this one gives up after a while.
        if (waitUntil([&] { return engine.try_lock(); }, 2s))
            engine.unlock();
        else
            ++stalled;
        return std::nullopt;
    }});
    plugIn->resume(48000, 128);
    std::jthread([&] {
        audioThread = std::this_thread::get_id();
        std::array<float, 128> left{}, right{};
        for (int block = 0; block < 8; ++block)
            plugIn->process(std::array{left.data(), right.data()}, std::array{left.data(), right.data()}, 128);
    }).join();

    {
        const std::scoped_lock lock(engine);
        plugIn->suspend();
        plugIn.reset();
    }
    EXPECT_EQ(stalled, 0);
    EXPECT_EQ(elsewhere, 0);
}

} // namespace
} // namespace QV::TEST
