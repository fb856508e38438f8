#include "Validation.h"
#include "plugin/InstalledPlugIn.h"
#include "support/ChildProcess.h"
#include "support/PrivateHome.h"
#include "support/VirtualDisplay.h"
#include "support/WaitUntil.h"

#include <gmock/gmock.h>
#include <pthread.h>
#include <semaphore.h>

#include <array>
#include <atomic>
#include <memory>

namespace QV::TEST {
namespace {

using HOST::HostOpcode;

/// Starts the host of ExitingHost.cpp, in a home of its own.
std::unique_ptr<ChildProcess> startExitingHost(bool withEditor, int run) {
    const auto home = homeFolder() / ("host " + std::to_string(run));
    std::filesystem::create_directories(home);
    std::vector<std::string> command{EXITING_HOST};
    if (withEditor) command.emplace_back("--with-editor");
    return std::make_unique<ChildProcess>(
        command, std::vector<std::string>{"HOME=" + home.string(), "XDG_CONFIG_HOME=" + (home / ".config").string(),
                                          "XDG_DATA_HOME=" + (home / ".local/share").string(),
                                          "XDG_CACHE_HOME=" + (home / ".cache").string(),
                                          // Leaving the instance behind is the point.
                                          "LSAN_OPTIONS=detect_leaks=0",
                                          // Compiling the software renderer's shaders would take much of each run.
                                          "MESA_SHADER_CACHE_DIR=" VANTREL_SHADER_CACHE});
}

class HostExit : public testing::TestWithParam<bool> {};

// Each run is a host process of its own. The faults that this looks for show in some runs and not in others.
TEST_P(HostExit, AutomatingWithoutClosingEndsCleanlyEveryTime) {
    const bool withEditor = GetParam();
    std::optional<VirtualDisplay> display;
    if (withEditor) display.emplace();
    // Opening the editor takes much of each run's time. Under ThreadSanitizer a host with the editor open also takes
    // about a gigabyte, one without it a tenth of that.
    const int runs = withEditor ? 10 : 20;
    const std::size_t hostsAtOnce = withEditor ? 3 : 6;
    std::vector<std::pair<int, std::unique_ptr<ChildProcess>>> hosts;
    for (int started = 0; started < runs || !hosts.empty();) {
        while (started < runs && hosts.size() < hostsAtOnce) {
            hosts.emplace_back(started, startExitingHost(withEditor, started));
            ++started;
        }
        const auto ended = [](auto& host) { return !host.second->running(); };
        // Each host gives up by itself after a minute of playing or of waiting for its threads.
        ASSERT_TRUE(waitUntil([&] { return std::ranges::any_of(hosts, ended); }, 3 * defaultPatience));
        for (auto& [run, host] : hosts) {
            if (!host->running()) {
                EXPECT_EQ(host->wait(), 0) << "run " << run << ": " << host->errors();
            }
        }
        std::erase_if(hosts, ended);
    }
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
