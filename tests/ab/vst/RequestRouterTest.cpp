#include "ab/vst/RequestRouter.h"
#include "ab/vst/VendorTags.h"
#include "platform/desktop/thread/UiThread.h"

#include <gmock/gmock.h>

#include <chrono>
#include <future>
#include <latch>
#include <thread>
#include <vector>

namespace QV::TEST {
namespace {

using AB::RequestRouter;
using PLATFORM::VST2::Opcode;
using PLATFORM::VST2::ProcessLevel;
using PLATFORM::VST2::Request;
using Route = RequestRouter::Route;

ProcessLevel levelOfHost = ProcessLevel::Realtime;

std::intptr_t answerProcessLevel(PLATFORM::VST2::EffectRecord*, std::int32_t, std::int32_t, std::intptr_t, void*,
                                 float) {
    return static_cast<std::intptr_t>(levelOfHost);
}

template <typename Work>
auto onAnotherThread(Work work) {
    return std::async(std::launch::async, work).get();
}

/// Runs `turn` (thread, round) on each of `threads` threads of its own in turn, round after round, as a host hands
/// blocks to the threads of its pool. False when a turn did not come within a minute.
bool inTurns(int threads, int rounds, const std::function<void(int thread, int round)>& turn) {
    std::atomic<int> next = 0;
    std::atomic<bool> late = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    {
        std::vector<std::jthread> pool;
        for (int self = 0; self < threads; ++self)
            pool.emplace_back([&, self] {
                for (int round = 0; round < rounds; ++round) {
                    while (next != round * threads + self && !late)
                        if (std::chrono::steady_clock::now() > deadline)
                            late = true;
                        else
                            std::this_thread::yield();
                    if (late) return;
                    turn(self, round);
                    ++next;
                }
            });
    }
    return !late;
}

/// Where a request goes when the host makes it on its audio thread, which is not the one that created the instance.
struct AudioThreadCase {
    Request request;
    ProcessLevel level;
    Route expected;
};

const AudioThreadCase audioThreadCases[] = {
    {{Opcode::SetParameterFromText}, ProcessLevel::Realtime, Route::Here},
    {{Opcode::SetProgram}, ProcessLevel::Realtime, Route::WithoutWaits},
    {{Opcode::GetProgramName}, ProcessLevel::Realtime, Route::WithoutWaits},
    {{Opcode::VendorSpecific, AB::readPropertyTag | 5}, ProcessLevel::Prefetch, Route::WithoutWaits},
    {{Opcode::GetChunk}, ProcessLevel::Realtime, Route::UiThread},
    {{Opcode::OpenEditor}, ProcessLevel::Realtime, Route::UiThread},
    {{Opcode::SetProgram}, ProcessLevel::Unknown, Route::WithoutWaits},
    {{Opcode::SetProgram}, ProcessLevel::Offline, Route::UiThread},
    {{Opcode::SetProgram}, ProcessLevel::User, Route::UiThread},
};

class Routing : public testing::TestWithParam<AudioThreadCase> {};

// A host that says that a thread is realtime means it from that thread's first call. One that does not say leaves the
// plug-in to find out, by the blocks that the thread plays.
TEST_P(Routing, OfAnAudioThreadKeepsItFromWaitingForTheUiThreadOnlyWhereThatMatters) {
    const auto& [request, level, expected] = GetParam();
    levelOfHost = level;
    const PLATFORM::VST2::Host host(answerProcessLevel, nullptr);
    RequestRouter router(host);
    router.isAudioThread({}, true, false);
    const auto route = [&](bool resumed) {
        return router.routeOf(request, router.isAudioThread(request, resumed, false), false);
    };

    const Route elsewhere = expected == Route::Here ? Route::Here : Route::UiThread;
    const bool toldByTheHost = level != ProcessLevel::Unknown;
    EXPECT_EQ(onAnotherThread([&] { return route(true); }), toldByTheHost ? expected : elsewhere) << "before any block";
    const auto playOneBlock = [&] { const RequestRouter::BlockScope block(router); };
    onAnotherThread([&] {
        playOneBlock();
        // Another thread of the host's pool plays the next block; this one is still an audio thread.
        onAnotherThread(playOneBlock);
        EXPECT_EQ(route(true), expected);
        EXPECT_EQ(route(false), toldByTheHost ? expected : elsewhere) << "while suspended";
    });
}

INSTANTIATE_TEST_SUITE_P(Requests, Routing, testing::ValuesIn(audioThreadCases));

TEST(Routing, AnswersWithinABlockWithoutWaitsButTakesTheCreatingThreadForNoAudioThread) {
    levelOfHost = ProcessLevel::Realtime;
    const PLATFORM::VST2::Host host(answerProcessLevel, nullptr);
    RequestRouter router(host);
    EXPECT_FALSE(router.isAudioThread({}, true, false));
    {
        const RequestRouter::BlockScope block(router);
        EXPECT_TRUE(router.isAudioThread({}, false, false));
        EXPECT_EQ(router.routeOf({Opcode::GetChunk}, true, false), Route::WithoutWaits);
        EXPECT_EQ(router.routeOf({Opcode::GetParameterName}, true, false), Route::Here);
    }
    EXPECT_FALSE(router.isAudioThread({}, true, false));
    EXPECT_EQ(router.routeOf({Opcode::SetProgram}, false, false), Route::UiThread);
}

TEST(Routing, AnswersAnEditorIdleAtOnceWhenNoEditorIsOpen) {
    levelOfHost = ProcessLevel::User;
    const PLATFORM::VST2::Host host(answerProcessLevel, nullptr);
    RequestRouter router(host);
    EXPECT_EQ(router.routeOf({Opcode::IdleEditor}, false, false), Route::WithoutWaits);
    EXPECT_EQ(router.routeOf({Opcode::IdleEditor}, false, true), Route::UiThread);
    EXPECT_EQ(router.routeOf({Opcode::OpenEditor}, false, false), Route::UiThread);
}

// Hosts that do not say which threads are realtime hand each block to whichever thread of their pool is free, and tell
// it the block's events first. A pool with a thread for each core of a large machine, or a host that makes a thread
// of its own for the odd block, must not make the plug-in forget a thread that plays.
TEST(Routing, KnowsEachThreadThatPlaysAsAnAudioThreadBetweenItsBlocks) {
    levelOfHost = ProcessLevel::Unknown;
    const PLATFORM::VST2::Host host(answerProcessLevel, nullptr);
    RequestRouter router(host);
    router.isAudioThread({}, true, false);
    const Request events{Opcode::ProcessEvents};

    constexpr int pool = 130, rounds = 3;
    std::atomic<int> forgotten = 0;
    ASSERT_TRUE(inTurns(pool, rounds, [&](int, int round) {
        if (round > 0) forgotten += !router.isAudioThread(events, true, false);
        const RequestRouter::BlockScope block(router);
    }));
    EXPECT_EQ(forgotten, 0) << "of " << pool * (rounds - 1) << " turns of a pool of " << pool;

    // More threads than the plug-in can remember, each of which plays one block and stays.
    constexpr int newcomers = 1100;
    forgotten = 0;
    std::latch allDone(1);
    std::vector<std::jthread> parked;
    onAnotherThread([&] {
        for (int block = 0; block < newcomers; ++block) {
            { const RequestRouter::BlockScope played(router); }
            std::latch played(1);
            parked.emplace_back([&] {
                { const RequestRouter::BlockScope block(router); }
                played.count_down();
                allDone.wait();
            });
            played.wait();
            forgotten += !router.isAudioThread(events, true, false);
        }
    });
    allDone.count_down();
    parked.clear();
    EXPECT_EQ(forgotten, 0) << "of " << newcomers << " blocks of the thread that plays them all";
}

// A host may say that every thread is realtime. The one that opens, idles or closes the editor is its GUI thread all
// the same, and the plug-in's own thread is never asked about: a host that holds a lock while it waits for a request
// there may take that lock in its answer.
TEST(Routing, TakesTheEditorsThreadAndTheUiThreadForNoAudioThreadWhateverTheHostSays) {
    levelOfHost = ProcessLevel::Realtime;
    static std::atomic<int> questions = 0;
    const PLATFORM::VST2::Host host(
        [](PLATFORM::VST2::EffectRecord*, std::int32_t, std::int32_t, std::intptr_t, void*, float) -> std::intptr_t {
            ++questions;
            return static_cast<std::intptr_t>(levelOfHost);
        },
        nullptr);
    // The thread that made the instance stays, so that no other gets its id.
    const auto withALoaderThread = [&](const std::function<void(RequestRouter&)> test) {
        RequestRouter router(host);
        std::latch loaded(1), done(1);
        const std::jthread loader([&] {
            router.isAudioThread({}, true, false);
            loaded.count_down();
            done.wait();
        });
        loaded.wait();
        test(router);
        done.count_down();
    };

    for (const auto& [opcode, editorOpen] : {std::pair{Opcode::OpenEditor, false},
                                             {Opcode::GetEditorRect, false},
                                             {Opcode::IdleEditor, true},
                                             {Opcode::CloseEditor, true}})
        withALoaderThread([&](RequestRouter& router) {
            EXPECT_TRUE(router.isAudioThread({Opcode::GetProgramName}, true, editorOpen));
            EXPECT_FALSE(router.isAudioThread({opcode}, true, editorOpen)) << static_cast<int>(opcode);
            EXPECT_FALSE(router.isAudioThread({Opcode::GetProgramName}, true, editorOpen));
            EXPECT_TRUE(router.mayWait());
            const RequestRouter::BlockScope block(router);
            EXPECT_TRUE(router.isAudioThread({opcode}, true, editorOpen)) << "inside a block";
        });
    withALoaderThread([&](RequestRouter& router) {
        EXPECT_TRUE(router.isAudioThread({Opcode::IdleEditor}, true, false)) << "an idle with no editor open";
        questions = 0;
        EXPECT_FALSE(PLATFORM::callOnUiThread([&] { return router.isAudioThread({Opcode::Close}, true, false); }));
        EXPECT_EQ(questions, 0);
    });
}

} // namespace
} // namespace QV::TEST
