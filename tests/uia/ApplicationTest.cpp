/*
 * Tests the application object and the module that makes it: posted and delayed calls, timers,
 * quitting, asynchronous events between threads, and the order of starting and stopping. The typed
 * tests hold the windowed and the headless application to the same expectations. Posted work waits
 * until the test's thread runs the application or pumps events, so the tests post first and then
 * call `run` or `pumpUntil`. The Qt holder is made before the application and outlives it.
 */
#include "uia/app/Application.h"

#include "Recorder.h"
#include "gp/registry/Registry.h"
#include "gp/runtime/Module.h"
#include "gp/system/Language.h"
#include "qt/ApplicationHolder.h"
#include "support/PrivateHome.h"
#include "uia/app/AppModule.h"
#include "uia/app/ApplicationHeadless.h"
#include "uia/events/AsyncEventWindow.h"

#include <gmock/gmock.h>

#include <future>

namespace QV::UIA {
namespace {

using namespace std::chrono_literals;
using TEST::pumpUntil;
using TEST::Recorder;
using testing::ElementsAre;

// `qt` stands before `app` so that it is made first and destroyed last. `app` is optional so that
// a test can end the application early and look at what remains.
template <typename App>
struct AnyApplication : testing::Test {
    const qv::qt::ApplicationHolder qt{"Test"};
    std::optional<App> app{std::in_place};
};
using Applications = testing::Types<Application, ApplicationHeadless>;
TYPED_TEST_SUITE(AnyApplication, Applications, );

TYPED_TEST(AnyApplication, RunsPostedCallsInOrderOnItsOwnThread) {
    // The base class depends on the template parameter, so its members are found only through
    // `this->`.
    auto& app = *this->app;
    std::vector<int> order;
    std::jthread([&] {
        app.post([&] {
            order.push_back(1);
            // Posted from within a call, so it goes behind 2 and 3, which are already waiting. It
            // also ends `run`; a 4 shows that the quit was granted.
            app.post([&] { order.push_back(app.requestQuit() ? 4 : 0); });
        });
        // An empty call has to be passed over without upsetting the others.
        app.post({});
        app.post([&] { order.push_back(2); });
        app.post([&] { order.push_back(3); });
    }).join();
    // The posting thread has ended, and nothing may have run on it.
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(app.run(), 0);
    EXPECT_THAT(order, ElementsAre(1, 2, 3, 4));
}

TYPED_TEST(AnyApplication, RunsADelayedCallOnceUnlessItIsCancelledOrTheApplicationEnds) {
    auto& app = *this->app;
    int calls = 0;
    // Its use count tells whether the functions that never ran have been destroyed.
    const auto captured = std::make_shared<int>();
    // Not a whole number of milliseconds, so this covers a finer delay too.
    const TimerHandle once = app.executeAfter(999us, [&] { ++calls; });
    app.cancelExecuteAfter(app.executeAfter(0us, [captured] { FAIL(); }));
    app.executeAfter(1h, [captured] { FAIL(); });
    app.executeAfter(20ms, [&] {
        // `once` should have run long before, so cancelling has to cope with a spent timer.
        app.cancelExecuteAfter(once);
        app.requestQuit();
    });
    app.run();
    this->app.reset();

    EXPECT_EQ(once.id, 0u);
    EXPECT_EQ(calls, 1);
    // What remains is the test's own pointer: the cancelled call and the one due in an hour have
    // both let go of theirs.
    EXPECT_EQ(captured.use_count(), 1);
}

// A host may close its last instance while a handler waits in a message box.
TEST(Application, MayEndInsideAPostedCallOrATimer) {
    const qv::qt::ApplicationHolder qt{"Test"};
    auto app = std::make_unique<Application>();
    // The call destroys the application that is running it. Whatever runs the posted calls must
    // not touch it afterwards, and the second call has to go with it.
    app->post([&] { app.reset(); });
    app->post([] { FAIL(); });
    ASSERT_TRUE(pumpUntil([&] { return !app; }));

    app = std::make_unique<Application>();
    Recorder target;
    // The comma first destroys the application, then answers true.
    target.handler = [&](EventId, void*) { return app.reset(), true; };
    // Both timers are due at once. The first one ends the application, so the second must stay
    // silent, hence the count of 1.
    EventTimerManager::addTimer(target, 0, 0);
    EventTimerManager::addTimer(target, 0, 0);
    ASSERT_TRUE(pumpUntil([&] { return !app; }));
    EXPECT_EQ(target.count(EventTimer), 1);
}

TYPED_TEST(AnyApplication, TicksItsTimersInAFloodOfPostedCalls) {
    auto& app = *this->app;
    Recorder target;
    app.setTimerBasePeriod(5);
    EventTimerManager::addTimer(target, 0, 0);
    // Each call posts the next, so the queue does not run dry before the third tick. A loop that
    // emptied the queue before it looked at its timers would never end.
    const std::function<void()> flood = [&] {
        // The cast gives both branches the type void, which the conditional needs.
        target.count(EventTimer) < 3 ? app.post(flood) : void(app.requestQuit());
    };
    flood();
    app.run();
    EXPECT_GE(target.count(EventTimer), 3);
}

// For tests that decide themselves when an application begins and ends; only Qt is ready
// beforehand.
struct Framework : testing::Test {
    const qv::qt::ApplicationHolder qt{"Test"};
};

TEST_F(Framework, RunsANestedBatchOfPostedCallsFromItsOwnList) {
    Application app;
    std::vector<int> order;
    // Pumping inside a posted call starts a second batch while the first is half done. The inner
    // batch may run only the new call: 2 belongs to the outer one and has to wait until this call
    // returns.
    app.post([&] {
        app.post([&] { order.push_back(1); });
        EXPECT_TRUE(pumpUntil([&] { return !order.empty(); }));
    });
    app.post([&] { order.push_back(2); });
    ASSERT_TRUE(pumpUntil([&] { return order.size() > 1; }));
    EXPECT_THAT(order, ElementsAre(1, 2));
}

TEST_F(Framework, PollsAHeadlessApplicationOnIdle) {
    ApplicationHeadless app;
    bool ran = false;
    app.post([&] { ran = true; });
    // Nothing calls `run` here, so a single poll has to carry out the posted call.
    pollAsioAndQtEvents(app);
    EXPECT_TRUE(ran);
}

TEST_F(Framework, QuitsOnTheQuitCommandUnlessVetoed) {
    Recorder<Application> app;
    CommandEvent other{1}, quit{quitCommand};
    EXPECT_FALSE(app.sendEvent(EventCommand, &other));

    // The handler writes its veto through the payload. The assignment itself yields false, so the
    // handler also answers false: the refusal lies in the payload alone.
    app.handler = [](EventId id, void* allow) { return id == EventQuitRequest && (payloadAs<bool>(allow) = false); };
    // A vetoed quit command still counts as handled.
    EXPECT_TRUE(app.sendEvent(EventCommand, &quit));
    EXPECT_FALSE(app.quitRequested());

    app.handler = nullptr;
    EXPECT_TRUE(app.sendEvent(EventCommand, &quit));
    EXPECT_TRUE(app.quitRequested());
}

TEST_F(Framework, DeliversAsynchronousEventsToRegisteredTargetsInEveryLifetime) {
    for (int lifetime = 0; lifetime < 2; ++lifetime) {
        ASSERT_TRUE(initialize());
        Recorder kept, removed;
        bool withRecord = false;
        // Notes whether the event came with a payload, and answers the same.
        kept.handler = [&](EventId, void* payload) { return withRecord = payload != nullptr; };
        const auto keptId = AsyncEventWindow::addTarget(kept);
        const auto removedId = AsyncEventWindow::addTarget(removed);
        std::jthread([&] {
            AsyncEventWindow::post(EventRaised, removedId);
            AsyncEventWindow::post(EventRaised, keptId);
        }).join();
        // Both events are already posted, but this thread has not delivered any yet. The one for
        // `removed` must be dropped although it was sent in time.
        AsyncEventWindow::removeTarget(removedId);

        EXPECT_TRUE(pumpUntil([&] { return kept.count(EventRaised) == 1; }));
        EXPECT_TRUE(withRecord);
        EXPECT_TRUE(removed.events.empty());
        shutdown();
        // After `shutdown` no target is accepted, and the id is 0.
        EXPECT_EQ(AsyncEventWindow::addTarget(kept), 0u);
    }
}

TEST_F(Framework, PostsAsynchronousEventsWithoutWaitingForAHandler) {
    ASSERT_TRUE(initialize());
    Recorder target;
    const auto id = AsyncEventWindow::addTarget(target);
    std::promise<void> posted;
    std::optional<std::jthread> poster;
    // The handler holds up the receiving thread until another thread has posted to the same
    // target. If `post` waited for the handler, neither could go on and the wait below would run
    // out.
    target.handler = [&](EventId, void*) {
        // The second event stops here; going on would use the same promise twice, which throws.
        if (target.events.size() > 1) return true;
        poster.emplace([&] {
            AsyncEventWindow::post(EventRaised, id);
            posted.set_value();
        });
        EXPECT_EQ(posted.get_future().wait_for(TEST::defaultPatience), std::future_status::ready);
        return true;
    };
    AsyncEventWindow::post(EventRaised, id);
    EXPECT_TRUE(pumpUntil([&] { return target.count(EventRaised) == 2; }));
    poster.reset();
    shutdown();
}

// Writes its steps into a string of the module, which outlives it in these tests, so that the
// entry made by the destructor can still be read.
struct LoggingApplication : Application {
    LoggingApplication(std::string& calls, bool startsWell) : log(calls), starts(startsWell) {}
    ~LoggingApplication() override { log += appModule() ? "deleted while attached" : "deleted"; }
    bool start() override { return log += "start ", starts; }
    void stop(bool created) override { log += created ? "stop " : "abort "; }
    std::string& log;
    bool starts;
};

struct LoggingModule : AppModule {
    bool createApplication() override { return setApplication(std::make_unique<LoggingApplication>(log, starts)); }
    void destroyApplication(bool) override { releaseApplication(); }
    std::string log;
    bool starts = true;
};

TEST_F(Framework, StartsAndStopsTheFirstModulesApplication) {
    EXPECT_FALSE(AppModule::startApplication());
    LoggingModule module;
    // The module made first stays in charge, as the checks below expect.
    const LoggingModule second;

    EXPECT_TRUE(AppModule::startApplication());
    EXPECT_EQ(Application::instance()->appModule(), &module);
    EXPECT_FALSE(module.setApplication(std::make_unique<ApplicationHeadless>()));
    AppModule::destroyApplication();
    // Emptied for the second round. A plain "deleted" shows that the application was detached from
    // its module before it was destroyed.
    EXPECT_EQ(std::exchange(module.log, ""), "start stop deleted");
    EXPECT_EQ(Application::instance(), nullptr);

    module.starts = false;
    EXPECT_FALSE(AppModule::startApplication());
    // A failed start leaves the application in place until it is destroyed. Over the whole course
    // `stop` hears twice that nothing was created.
    EXPECT_NE(module.application(), nullptr);
    AppModule::destroyApplication();
    EXPECT_EQ(module.log, "start abort abort deleted");
}

// As a product's module does it: the registry opens with the libraries that the application needs.
TEST_F(Framework, TakesTheLanguageFromTheRegistryWhenTheModuleAsks) {
    struct LocalisedModule : AppModule {
        bool createApplication() override {
            // Without a registry no application is made, and the start fails.
            return GP::Registry::init("Product") && setApplication(std::make_unique<ApplicationHeadless>());
        }
        void destroyApplication(bool) override {
            // The reverse of the making: the application goes while the registry is still open.
            releaseApplication();
            GP::Registry::shutdown();
        }
        bool useStoredLocale() const override { return stored; }
        bool stored = true;
    } module;
    // The string is raw, so the doubled backslashes reach the file, where JSON reads each pair as
    // one.
    TEST::writeFile(TEST::homeFolder() / ".config/Quorvel/registry.json",
                    R"({"Software\\Quorvel\\Product": {"Locale": "DEU"}})");
    // Set as if an earlier lifetime had ended; starting has to clear it.
    GP::setShuttingDown(true);

    ASSERT_TRUE(AppModule::startApplication());
    EXPECT_EQ(GP::languageCode(), "DEU");
    EXPECT_FALSE(GP::isShuttingDown());
    AppModule::destroyApplication();

    module.stored = false;
    ASSERT_TRUE(AppModule::startApplication());
    // The file still says DEU, but neither it nor the first round may decide the language now.
    EXPECT_NE(GP::languageCode(), "DEU");
    AppModule::destroyApplication();
}

TEST(ModuleFacts, NameTheFormatsAndTheVersion) {
    EXPECT_EQ(AppModule::formatName(HostFormat{3}), "VST3");
    EXPECT_EQ(AppModule::formatName(HostFormat{5}), "AU");
    EXPECT_EQ(AppModule::formatName(HostFormat{4}), "undefined");
    // One byte for each part: 1, 6 and 3 give 0x010603.
    EXPECT_EQ(moduleVersionNumber(), 0x10603u);
    // Only the low byte is kept: 300 is 0x12C and leaves 0x2C, 260 is 0x104 and leaves 0x04.
    EXPECT_EQ(packedVersion(2, 300, 260), 0x22C04u);

    std::string text = "v";
    // The version is appended, so the "v" stays in front.
    EXPECT_TRUE(moduleVersionString(text));
    EXPECT_THAT(text, testing::StartsWith("v1.6.3"));
}

} // namespace
} // namespace QV::UIA
