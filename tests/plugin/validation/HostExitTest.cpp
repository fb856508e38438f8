#include "Validation.h"
#include "host/OpenEditor.h"
#include "plugin/InstalledPlugIn.h"
#include "support/PrivateHome.h"
#include "support/VirtualDisplay.h"
#include "support/WaitUntil.h"

#include <gmock/gmock.h>
#include <pthread.h>
#include <semaphore.h>

#include <atomic>
#include <cstdlib>
#include <thread>

namespace QV::TEST {
namespace {

using HOST::HostOpcode;
using HOST::Opcode;

/// What the host's exit status says went wrong.
enum ExitFault { CalledBackWhileExiting = 3, HostThreadsKeptOn = 4 };

/// A thread of the host's that calls the plug-in until it is cancelled. Between its calls it reaches a cancellation
/// point, as a sound card's thread does while it waits for the next block.
std::thread cancellableLoop(std::function<void(int round)> work) {
    return std::thread([work = std::move(work)] {
        for (int round = 0;; ++round) {
            pthread_testcancel();
            work(round);
        }
    });
}

/// A host that goes without closing the plug-in. On its way out it cancels its audio thread and its other thread
/// that automates, wherever they are, as a sound server's client library does with its thread, then asks for a few
/// more things from an exit handler of its own. Any callback from then on reaches a program that is coming apart.
[[noreturn]] void automateAndExit(bool withEditor) {
    static std::atomic<HOST::Instance*> self = nullptr;
    static std::atomic<bool> exiting = false;
    static std::atomic<int> lateCallbacks = 0;
    auto* const plugIn =
        new InstalledPlugIn({.onCallback = [](const HOST::Callback& call) -> std::optional<std::intptr_t> {
            if (exiting) ++lateCallbacks;
            if (call.opcode == HostOpcode::UpdateDisplay && self) self.load()->text(Opcode::GetParameterName, 9);
            return std::nullopt;
        }});
    self = plugIn;
    plugIn->resume(48000, 128);
    const std::int32_t count = plugIn->record().parameterCount;

    // Modes and switches too, so that display updates keep going out to the host.
    static std::atomic<int> blocks = 0;
    std::thread audio = cancellableLoop([=](int round) {
        static std::array<float, 128> left{}, right{};
        plugIn->setParameter(round % count, static_cast<float>(round % 3) / 2);
        plugIn->process(std::array{left.data(), right.data()}, std::array{left.data(), right.data()}, 128);
        ++blocks;
    });
    std::thread automation = cancellableLoop([=](int round) {
        plugIn->setParameter((round * 7) % count, static_cast<float>(round % 5) / 4);
        plugIn->text(Opcode::GetParameterDisplay, round % count);
        if (round % 8 == 0) plugIn->chunk();
    });

    std::optional<HOST::Window> window;
    std::optional<HOST::OpenEditor> editor;
    if (withEditor) {
        window.emplace("Host");
        editor.emplace(*plugIn, *window);
    }
    const bool played = waitUntil([&] {
        if (editor) editor->idle();
        return blocks >= 400;
    });

    pthread_cancel(audio.native_handle());
    pthread_cancel(automation.native_handle());
    // A thread that the plug-in kept from its cancellation would never end.
    std::atomic<bool> joined = false;
    std::thread watchdog([&] {
        if (!waitUntil([&] { return joined.load(); })) std::_Exit(HostThreadsKeptOn);
    });
    audio.join();
    automation.join();
    joined = true;
    watchdog.join();

    std::atexit([] {
        exiting = true;
        HOST::Instance& plugIn = *self;
        plugIn.dispatch(Opcode::SetProgram, 0, 3);
        plugIn.setParameter(0, 0.5f);
        plugIn.dispatch(Opcode::IdleEditor);
        if (lateCallbacks > 0) std::_Exit(CalledBackWhileExiting);
    });
    std::exit(played ? 0 : 1);
}

class HostExit : public testing::TestWithParam<bool> {};

// Each run is a host process of its own. The faults that this looks for show in some runs and not in others.
TEST_P(HostExit, AutomatingWithoutClosingEndsCleanlyEveryTime) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    setenv("LSAN_OPTIONS", "detect_leaks=0", 1); // Leaving the instance behind is the point.
    setenv("TMPDIR", homeFolder().c_str(), 1);   // The children tidy nothing up.
    std::optional<VirtualDisplay> display;
    if (GetParam()) display.emplace();
    // Opening the editor takes much of each run's time.
    const int runs = GetParam() ? 10 : 20;
    for (int run = 0; run < runs; ++run)
        EXPECT_EXIT(automateAndExit(GetParam()), testing::ExitedWithCode(0), "") << "run " << run;
}

INSTANTIATE_TEST_SUITE_P(, HostExit, testing::Bool(),
                         [](const auto& info) { return info.param ? "WithTheEditorOpen" : "WithoutAnEditor"; });

/// Set on the host's audio thread, which waits in its answer for the time until it is cancelled.
thread_local bool waitsInItsAnswerForTheTime = false;

// A sound server's client cancels its thread where that waits; a host may do so while the thread is inside its own
// answer to the plug-in. The thread must end, and leave the instance able to play on another.
TEST(CancelledAudioThread, EndsInsideTheHostsAnswerForTheTimeAndLeavesTheInstancePlaying) {
    sem_t never;
    sem_init(&never, 0, 0);
    std::atomic<bool> waiting = false, released = false;
    InstalledPlugIn plugIn({.onCallback = [&](const HOST::Callback& call) -> std::optional<std::intptr_t> {
        if (call.opcode == HostOpcode::GetTime && waitsInItsAnswerForTheTime && !released) {
            waiting = true;
            sem_wait(&never);
        }
        return std::nullopt;
    }});
    plugIn.resume(48000, 128);

    pthread_t audio;
    ASSERT_EQ(
        pthread_create(
            &audio, nullptr,
            [](void* argument) -> void* {
                waitsInItsAnswerForTheTime = true;
                auto& plugIn = *static_cast<InstalledPlugIn*>(argument);
                std::array<float, 128> left{}, right{};
                while (true) {
                    pthread_testcancel();
                    plugIn.process(std::array{left.data(), right.data()}, std::array{left.data(), right.data()}, 128);
                }
            },
            &plugIn),
        0);
    ASSERT_TRUE(waitUntil([&] { return waiting.load(); }));
    pthread_cancel(audio);
    timespec deadline{};
    clock_gettime(CLOCK_REALTIME, &deadline);
    deadline.tv_sec += 10;
    const int joined = pthread_timedjoin_np(audio, nullptr, &deadline);
    if (joined != 0) {
        released = true;
        sem_post(&never);
        pthread_join(audio, nullptr);
    }
    sem_destroy(&never);
    EXPECT_EQ(joined, 0) << "the thread was kept from its cancellation";
    EXPECT_TRUE(playsNormally(plugIn));
}

} // namespace
} // namespace QV::TEST
