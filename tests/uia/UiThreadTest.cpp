/*
 * Runs host threads against the one UI thread that they share. callOnUiThread() brings work there
 * and waits for its result, and callOnCaller() goes back from inside such a call to the thread
 * that waits. The fixture starts and stops a module around each test, and fromEventLoop() runs
 * code there that no host has called. The last two tests do without the fixture, as they end a
 * thread and the process.
 */
#include "platform/desktop/thread/UiThread.h"

#include "platform/desktop/thread/EventLoop.h"
#include "platform/desktop/thread/Timer.h"
#include "qt/ApplicationHolder.h"
#include "support/WaitUntil.h"

#include <QApplication>
#include <QEventLoop>
#include <gmock/gmock.h>
#include <pthread.h>

#include <atomic>
#include <future>

namespace QV::PLATFORM {
namespace {

using namespace std::chrono_literals;
using TEST::waitUntil;

std::thread::id here() {
    return std::this_thread::get_id();
}

/// Goes back and forth between the two threads and notes where each level ran.
void bounce(int depth, std::vector<std::thread::id>& visited) {
    if (depth == 0) return;
    callOnUiThread([&] {
        visited.push_back(here());
        callOnCaller([&] {
            visited.push_back(here());
            bounce(depth - 1, visited);
        });
    });
}

/// A module that was started on the UI thread, as the plug-in's entry point does it.
class OwnUiThread : public testing::Test {
protected:
    OwnUiThread() { start(); }
    ~OwnUiThread() override { stop(); }

    void start() {
        callOnUiThread([&] { holder_.emplace("Module", qv::qt::installDeferredDeleteFlush); });
    }
    void stop() {
        callOnUiThread([&] {
            // The timer goes first, while the application that it runs under still exists.
            timer_.reset();
            holder_.reset();
        });
    }

    /// Runs `handler` once from the UI thread's event loop.
    void fromEventLoop(std::function<void()> handler) {
        callOnUiThread([&] {
            timer_.emplace([this, handler] {
                // Stopping comes first, so that the handler runs once even if it throws or runs an
                // event loop of its own.
                timer_->stop();
                handler();
            });
            timer_->start(0ms);
        });
    }

    std::optional<qv::qt::ApplicationHolder> holder_;
    std::optional<Timer> timer_;
};

TEST_F(OwnUiThread, ServesManyHostThreadsOneAtATimeAndCallsEachBackOnItsOwnThread) {
    const auto uiThread = callOnUiThread(here);
    EXPECT_NE(uiThread, here());
    EXPECT_FALSE(isUiThread());

    // A plain int on purpose: 4 threads with 100 calls each reach 400 reliably only if the calls
    // never overlap. The threads are joined at the end of the block, before it is read.
    int unguardedCount = 0;
    {
        std::vector<std::jthread> hosts;
        for (int host = 0; host < 4; ++host) {
            hosts.emplace_back([&] {
                for (int call = 0; call < 100; ++call) {
                    std::vector<std::thread::id> visited;
                    bounce(2, visited);
                    EXPECT_THAT(visited, testing::ElementsAre(uiThread, here(), uiThread, here()));
                    callOnUiThread([&] { ++unguardedCount; });
                }
            });
        }
    }
    EXPECT_EQ(unguardedCount, 400);
}

TEST_F(OwnUiThread, CarriesResultsAndExceptionsBothWays) {
    // A unique_ptr cannot be copied, so the result has to be moved through both calls.
    EXPECT_EQ(*callOnUiThread([] { return callOnCaller([] { return std::make_unique<int>(7); }); }), 7);
    EXPECT_THROW(callOnUiThread([] { callOnCaller([] { throw std::range_error("host"); }); }), std::range_error);
    EXPECT_TRUE(callOnUiThread(uiThreadHasCaller));
    EXPECT_FALSE(callOnUiThread([] { return callOnCaller(uiThreadHasCaller); }));
}

TEST_F(OwnUiThread, LetsACallbackWaitForAnotherHostThreadThatCallsIn) {
    const auto askAnotherThread = [] {
        // The caller's thread blocks here inside its callback until the new thread has been
        // served. If the UI thread did nothing but wait for the callback, neither would go on.
        return std::async(std::launch::async, [] { return callOnUiThread(here); }).get();
    };
    EXPECT_EQ(callOnUiThread([&] { return callOnCaller(askAnotherThread); }), callOnUiThread(here));
}

TEST_F(OwnUiThread, RunsTimersAndDeferredDeletionsWithoutAnyHostCall) {
    std::promise<void> deleted;
    fromEventLoop([&] {
        EXPECT_TRUE(isUiThread());
        EXPECT_FALSE(uiThreadHasCaller());
        // Without a caller to go back to, the callback runs on the UI thread itself.
        EXPECT_EQ(callOnCaller(here), here());
        auto* object = new QObject;
        QObject::connect(object, &QObject::destroyed, [&] { deleted.set_value(); });
        object->deleteLater();
        // Thrown after the deletion was requested, so the loop has to survive the exception and
        // still delete the object.
        throw std::runtime_error("must not end the process");
    });
    EXPECT_EQ(deleted.get_future().wait_for(TEST::defaultPatience), std::future_status::ready);
}

TEST_F(OwnUiThread, AnswersDuringAModalLoopAndKeepsTheApplicationUntilThatHasEnded) {
    std::promise<QEventLoop*> entered;
    fromEventLoop([&] {
        QEventLoop modal;
        // The loop lives on the handler's stack, so the pointer is good until quit() lets exec()
        // return.
        entered.set_value(&modal);
        modal.exec();
    });
    QEventLoop* modal = entered.get_future().get();

    // Served by the modal loop, while the timer's handler is still running beneath it. The
    // application therefore has to outlast this call, and goes some time after quit(), which is
    // why the end is waited for.
    stop();
    EXPECT_TRUE(callOnUiThread([] { return qApp != nullptr; }));
    callOnUiThread([&] { modal->quit(); });
    EXPECT_TRUE(waitUntil([] { return callOnUiThread([] { return qApp == nullptr; }); }));
}

TEST_F(OwnUiThread, IsParkedBetweenModuleLifetimesAndUsedAgain) {
    const auto uiThread = callOnUiThread(here);
    for (int lifetime = 0; lifetime < 3; ++lifetime) {
        stop();
        EXPECT_FALSE(callOnUiThread([] { return qApp != nullptr; }));
        // Another host thread starts the module this time, and the UI thread must still be the
        // same.
        std::async(std::launch::async, [&] { start(); }).get();

        std::promise<std::thread::id> ticked;
        fromEventLoop([&] { ticked.set_value(here()); });
        EXPECT_EQ(ticked.get_future().get(), uiThread);
        // Returns once the UI thread has left the handler, which may still be inside set_value()
        // when the future is ready. The promise dies with this iteration.
        callOnUiThread([] {});
    }
}

TEST(EventHandlers, LetTheirThreadEndWhenItIsCancelledOrEndedInsideThem) {
    for (const bool cancelled : {false, true}) {
        std::atomic<bool> wentOn = false;
        std::thread thread([&] {
            // glibc ends a thread by unwinding its stack, which passes through handlers like an
            // exception. Were it swallowed here, the thread could not end as asked.
            reportingFailure([&] {
                if (cancelled) {
                    pthread_cancel(pthread_self());
                    // Cancelling only leaves a request, and this is the point that acts on it.
                    pthread_testcancel();
                }
                pthread_exit(nullptr);
            });
            wentOn = true;
        });
        thread.join();
        EXPECT_FALSE(wentOn) << (cancelled ? "cancelled" : "ended");
    }
}

TEST(UiThreadAtExit, StopsItsTimersButStillAnswersTheHostsLastCalls) {
    const auto exitWithALiveModule = [] {
        static std::atomic<int> ticks = 0;
        // Registered before the first call to the UI thread, so it runs after whatever that call
        // registers. Its _Exit() sets the final code: 0 if the count stood still over 100 calls, 1
        // if a timer still ran.
        std::atexit([] {
            const int before = callOnUiThread([] { return ticks.load(); });
            for (int call = 0; call < 100; ++call)
                callOnUiThread([] {});
            std::_Exit(ticks == before ? 0 : 1);
        });
        callOnUiThread([] {
            static qv::qt::ApplicationHolder* holder = nullptr;
            holder = new qv::qt::ApplicationHolder("Module");
            static auto* const timer = new Timer([] { ticks += holder != nullptr; });
            timer->start(0ms);
        });
        std::exit(waitUntil([] { return ticks > 0; }) ? 2 : 3);
    };
    // Runs the statement in a freshly started process, which has no UI thread from earlier tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(exitWithALiveModule(), testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace QV::PLATFORM
