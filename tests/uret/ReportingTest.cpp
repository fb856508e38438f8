/*
 * Runs the reporter against a local HTTP server and checks what arrives there, what stays in the
 * cache file and what the next session makes of both. A test scripts the server's answers, adjusts
 * the fixture's settings, calls start() and then waits until the server's history or a callback
 * shows how far the worker has come. The settings have to be changed before start(), which hands
 * them over, while the answers may change in mid-session. Two tests also run themselves again as
 * child processes that share one cache file.
 */
#include "uret/Reporting.h"

#include "UsageServer.h"
#include "support/ChildProcess.h"
#include "support/Files.h"
#include "support/PrivateHome.h"
#include "support/WaitUntil.h"
#include "uret/Reporter.h"
#include "uret/settings/ReporterSettings.h"

#include <gmock/gmock.h>

namespace qv::uret {
namespace {

using namespace QV::TEST;
using namespace std::chrono_literals;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;
using testing::UnorderedElementsAreArray;

/// Longer than a test may take: whatever waits this out fails by running out of time.
constexpr std::chrono::milliseconds forever = 1h;

/// Long enough for a request that should not be made to show itself.
void giveItAMoment() {
    // Used before checking that nothing more was sent, which no condition could be waited for.
    std::this_thread::sleep_for(100ms);
}

// Gives a test its own home, cache folder and server. The order of the members matters: the
// settings need the server's port, and the server and folder have to outlive the session.
class Reporting : public testing::Test {
protected:
    // This body runs before the members are destroyed, so the server and the cache folder still
    // exist while the session ends. It also runs after tests that have already shut down
    // themselves.
    ~Reporting() override {
        setSendApplicationEnd(false);
        shutdown();
    }

    /// First, so that what a test stores, such as the user's consent, is gone for the next one.
    const PrivateHome home;

    // Settings and cache file come before init(), which begins the session with them. Events may
    // be tracked even earlier and then go ahead of "Application start". Calling this again after
    // shutdown() begins another session on the same cache file.
    void start(Flavour flavour = Flavour::Productive) {
        setTransferSettings(settings);
        setCacheFile(folder / "cache", 1500);
        init("Product", {1, 2, 3}, flavour, true);
    }

    // The history has one letter per request, so "GGP" is two GETs and then a POST. The match is
    // exact: wait for a point where the reporter comes to rest, or further requests may carry the
    // history past it.
    [[nodiscard]] bool historyBecomes(const std::string& history) const {
        return waitUntil([&] { return server.history() == history; });
    }

    std::vector<std::string> accepted() const { return eventNames(server.acceptedEvents()); }
    // Throws when the file holds no JSON, which fails the test; namesIn() is the forgiving
    // variant.
    std::vector<std::string> cached() const { return eventNames(nlohmann::json::parse(readFile(folder / "cache"))); }

    TemporaryFolder folder;
    UsageServer server;
    // With these waits at an hour, no pause or timeout runs out within a test, so progress has to
    // come from an event, an answer or a cancellation. A test shortens just the wait it is about.
    TransferSettings settings{.configurationUrl = server.configurationUrl(),
                              .configurationTimeout = forever,
                              .uploadTimeout = forever,
                              .retryDelay = forever,
                              .stopGrace = forever};
};

// The 119 events and "Application start" make 120, which go out as 50, 50 and 20: the three P.
// Shutting down then sends "Application end" alone, the batch of one.
TEST_F(Reporting, FetchesTheConfigurationAndThenUploadsInBatchesOfFifty) {
    for (int i = 0; i < 119; ++i)
        track(Event(std::to_string(i), true));
    start();
    ASSERT_TRUE(historyBecomes("GGPPP"));
    EXPECT_THAT(threadNames(), Contains("URET_Worker"));
    // False goes with the empty cache checked below; where events are left over, other tests
    // expect true.
    EXPECT_FALSE(shutdown());

    EXPECT_THAT(server.batches(), ElementsAre(SizeIs(50), SizeIs(50), SizeIs(20), SizeIs(1)));
    EXPECT_EQ(server.requests().front().target, "/tracking.cfg");
    EXPECT_EQ(server.requests().back().target, "/events");
    // The version and the address come from the file that the server hands out, and are stored as
    // one text with a space between them.
    EXPECT_EQ(readStoredText("Product", "uret-configuration"), "2 " + server.url("/events"));
    const auto events = server.acceptedEvents();
    EXPECT_EQ(events.at(118).at("event"), "118");
    EXPECT_EQ(events.at(119).at("event"), "Application start");
    EXPECT_EQ(events.at(120).at("event"), "Application end");
    EXPECT_EQ(events.at(0).at("properties").at("token"), build::defaultToken);
    EXPECT_TRUE(events.at(120).at("properties").contains("Time since app start (seconds)"));
    EXPECT_THAT(cached(), IsEmpty());
}

TEST_F(Reporting, UsesTheTestTokenForABeta) {
    start(Flavour::Beta);
    ASSERT_TRUE(trackAndWait(Event("E", true), nullptr, forever));
    EXPECT_EQ(server.acceptedEvents().at(0).at("properties").at("token"), build::testToken);
}

// Both events and "Application start" fail together in one POST. The event tracked with false is
// then dropped, while the others wait for the next upload.
TEST_F(Reporting, PausesAfterAFailedUploadUntilTheNextEvent) {
    server.answerPostWith(500);
    std::atomic<int> failures = 0;
    Reporter::instance()->track(Event("Fleeting", false), nullptr, [&](bool ok, auto&) { failures += !ok; });
    // A success would add 10, so the final check for 2 also shows that the later upload of this
    // event does not call back a second time.
    Reporter::instance()->track(Event("Kept", true), nullptr, [&](bool ok, auto&) { failures += ok ? 10 : 1; });
    start();
    ASSERT_TRUE(waitUntil([&] { return failures == 2; }));
    // The retry delay is an hour, so a second P here would mean that the worker did not pause.
    giveItAMoment();
    EXPECT_EQ(server.history(), "GGP");

    server.answerPostWith(200);
    EXPECT_TRUE(trackAndWait(Event("New", true), nullptr, forever));
    EXPECT_THAT(accepted(), ElementsAre("Kept", "Application start", "New"));
    EXPECT_EQ(failures, 2);
}

TEST_F(Reporting, WaitsForASlowUploadAsLongAsTheExchangeMayLastAndSendsItOnce) {
    // Slower than the ten seconds that the worker once waited, and well within what an exchange may take.
    server.answerPostAfter(12s);
    settings.uploadTimeout = TransferSettings().uploadTimeout;
    // Without a pause, a worker that gave up too early would upload again at once and show up as a
    // second batch.
    settings.retryDelay = 0ms;
    setSendApplicationStart(false);
    const auto result = std::make_shared<AsyncHttpResult>();
    Reporter::instance()->track(Event("Slow", true), nullptr, AsyncHttpResult::setterFor(result));
    start();
    EXPECT_TRUE(result->wait(forever).success);
    EXPECT_THAT(server.batches(), SizeIs(1));
    EXPECT_THAT(accepted(), ElementsAre("Slow"));
}

// The stored configuration already names a working address, yet no POST may come before a
// configuration has been fetched in this session. Four requests without a batch show that the
// fetch is repeated.
TEST_F(Reporting, UploadsNothingBeforeItHasAConfigurationAndTriesAgainAfterThePause) {
    openForWriting("Product").writeString("uret-configuration", "1 " + server.url("/events"));
    server.answerGetWith(503);
    settings.retryDelay = 10ms;
    start();
    ASSERT_TRUE(waitUntil([&] { return server.history().size() >= 4; }));
    EXPECT_THAT(server.batches(), IsEmpty());

    server.answerGetWith(200);
    EXPECT_TRUE(waitUntil([&] { return accepted().size() == 1; }));
}

TEST_F(Reporting, GivesUpAnUploadThatIsNotAnswered) {
    server.answerPostWith(UsageServer::silence);
    settings.uploadTimeout = 200ms;
    start();
    EXPECT_FALSE(trackAndWait(Event("E", true), nullptr, forever));
    // The server keeps the unanswered connection open, so the count drops to zero only when the
    // reporter closes its end.
    EXPECT_TRUE(waitUntil([&] { return server.waitingClients() == 0; }, 20s));
    // The events go back into the queue, possibly a little after the waiter has been told of the
    // failure, hence the wait.
    EXPECT_TRUE(waitUntil([] { return !Reporter::instance()->eventQueue().empty(); }));
}

// A batch holds 50 events and "Awaited" is number 502, after the backlog and "Application start",
// so it sits in the eleventh batch. Its waiter must fail with the first one instead of waiting for
// its own turn.
TEST_F(Reporting, FailsAWaiterAtOnceWhenNoAnswerCanCome) {
    // Enough events that the awaited one is never in the batch that fails.
    const auto failsBehindABacklog = [&] {
        for (int i = 0; i < 500; ++i)
            track(Event("Backlog", true));
        start();
        const bool failed = !trackAndWait(Event("Awaited", true), nullptr, forever);
        return shutdown() && failed;
    };
    // Version 9 is newer than the version 2 that the server offers, so the stored endpoint stays
    // in force. The endpoints are none at all, one from a range reserved for documentation, and
    // one that refuses connections.
    for (const char* endpoint : {"nothing", "http://192.0.2.1/events", refusingUrl}) {
        openForWriting("Product").writeString("uret-configuration", std::string("9 ") + endpoint);
        std::filesystem::remove(folder / "cache");
        EXPECT_TRUE(failsBehindABacklog()) << endpoint;
        // The backlog of 500, "Application start", "Awaited" and "Application end". Removing the
        // file each round keeps the counts from adding up, and the limit of 1500 leaves room for
        // all of them.
        EXPECT_THAT(cached(), SizeIs(503));
    }
    // Now the configuration itself cannot be fetched, so the failure comes before any upload.
    settings.configurationUrl = refusingUrl;
    EXPECT_TRUE(failsBehindABacklog());
    EXPECT_THAT(server.batches(), IsEmpty());
}

TEST_F(Reporting, CancelsAtTheDeadlineAndSendsTheRestInTheNextSession) {
    server.answerPostWith(UsageServer::silence);
    // Shutting down may wait this long for the request in flight, which the silent server will not
    // answer.
    settings.stopGrace = 1ms;
    start();
    ASSERT_TRUE(historyBecomes("GGP"));
    shutdown();
    EXPECT_TRUE(waitUntil([&] { return server.waitingClients() == 0; }, 20s));
    EXPECT_THAT(cached(), ElementsAre("Application start", "Application end")) << "oldest first";
    EXPECT_THAT(readFile(folder / "cache"), testing::Not(testing::HasSubstr("token")));

    server.answerPostWith(200);
    start();
    ASSERT_TRUE(waitUntil([&] { return accepted().size() == 3; }));
    std::vector<int> wasCached;
    for (const auto& event : server.acceptedEvents())
        wasCached.push_back(event.at("properties").at("Was cached"));
    // The two events of the first session carry the mark; the new "Application start" does not.
    EXPECT_THAT(wasCached, ElementsAre(1, 1, 0));
}

TEST_F(Reporting, TakesWhatItUploadedOutOfTheCacheAtOnce) {
    // A batch's worth, so that the event of this session goes in a second one.
    nlohmann::json leftOver = nlohmann::json::array();
    for (int i = 0; i < 50; ++i)
        leftOver.push_back({{"event", "Left over"}, {"properties", nlohmann::json::object()}});
    writeFile(folder / "cache", leftOver.dump());
    server.answerPostWith(500);
    settings.retryDelay = 0ms;
    start();
    // A second attempt shows that the failure of the first has been dealt with, so the file is
    // checked between tries.
    ASSERT_TRUE(waitUntil([&] { return server.batches().size() >= 2; }));
    EXPECT_THAT(cached(), SizeIs(51)) << "not yet sent";

    server.answerPostWith(200);
    ASSERT_TRUE(waitUntil([&] { return accepted().size() == 51; }));
    // What a session that crashed now would leave to the next.
    EXPECT_TRUE(waitUntil([&] { return cached().empty(); }));
    EXPECT_EQ(accepted().back(), "Application start");
}

/// Another host's process, which shares the cache file of the test that starts it: that test again, in a part of
/// its own that the environment gives it. It queues an event named after itself, waits for a file when it is given
/// one, and ends its session, after it has sent what it can when it is to drain its queue.
struct HostPart {
    std::string name;
    std::string configurationUrl;
    std::filesystem::path cache;
    std::filesystem::path endsWhenMade{};
    bool drains = false;
};

constexpr auto hostPartVariable = "VANTREL_TEST_HOST_PART";

// Starts this test program again, filtered to the running test, with the part in an environment
// variable. The child builds the fixture too, with a server and folder of its own, so the part has
// to carry the parent's URL and cache path.
class HostProcess {
public:
    explicit HostProcess(const HostPart& part)
        : process_({std::filesystem::read_symlink("/proc/self/exe"), "--gtest_filter=" + thisTest()},
                   {std::string(hostPartVariable) + "=" + part.name + "\n" + part.configurationUrl + "\n" +
                    part.cache.string() + "\n" + part.endsWhenMade.string() + "\n" + (part.drains ? "1" : "0")}) {}

    /// The part that this process is to play, when it is such a host.
    static std::optional<HostPart> partOfThisProcess() {
        // The variable is unset in the process that the test runner started, which therefore gets
        // no part and directs the test. The lines are read in the order in which the constructor
        // joins them, and an empty URL or path is simply an empty line.
        const char* text = std::getenv(hostPartVariable);
        if (!text) return std::nullopt;
        std::istringstream lines(text);
        HostPart part;
        std::string cache, endsWhenMade, drains;
        std::getline(lines, part.name);
        std::getline(lines, part.configurationUrl);
        std::getline(lines, cache);
        std::getline(lines, endsWhenMade);
        std::getline(lines, drains);
        part.cache = cache;
        part.endsWhenMade = endsWhenMade;
        part.drains = drains == "1";
        return part;
    }

    /// True when it played its part.
    bool ends() {
        // A failed expectation in the child makes its exit code nonzero; its output is then shown
        // here, where it would otherwise be lost.
        const auto code = process_.wait();
        EXPECT_EQ(code, 0) << process_.output() << process_.errors();
        return code == 0;
    }

private:
    // Works only while a test is running, since there is no current test otherwise.
    static std::string thisTest() {
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        return std::string(test->test_suite_name()) + "." + test->name();
    }

    ChildProcess process_;
};

/// Made once the host plays.
std::filesystem::path playingFile(const HostPart& part) {
    // Lies next to the cache and bears the host's name, as in "cache A plays", so that hosts
    // sharing a cache do not share this file.
    return part.cache.string() + " " + part.name + " plays";
}

void play(const HostPart& part) {
    setTransferSettings({.configurationUrl = part.configurationUrl, .retryDelay = forever, .stopGrace = 20s});
    setCacheFile(part.cache, 1500);
    init("Product", {}, Flavour::Productive, false);
    track(Event(part.name + " plays", true));
    // Written after the event is queued, so whoever sees the file knows that the session is under
    // way.
    writeFile(playingFile(part), "");
    if (!part.endsWhenMade.empty()) {
        EXPECT_TRUE(waitUntil([&] { return std::filesystem::exists(part.endsWhenMade); }));
    }
    if (part.drains) {
        EXPECT_TRUE(waitUntil([] { return Reporter::instance()->eventQueue().empty(); }));
    }
    shutdown();
}

/// The names of the events in the file, or none while it holds no JSON.
std::vector<std::string> namesIn(const std::filesystem::path& cache) {
    try {
        return eventNames(nlohmann::json::parse(readFile(cache)));
    } catch (const std::exception&) {
        return {};
    }
}

// Whichever host writes the cache last must add to what the other has left there, not replace it.
TEST_F(Reporting, KeepsTheEventsOfEveryHostThatSharesTheCache) {
    // The child must turn off here, or it would start children of its own.
    if (const auto part = HostProcess::partOfThisProcess()) return play(*part);
    server.answerPostWith(500);
    const auto cache = folder / "cache";
    const std::vector<std::string> all = {"Application start", "A plays", "Application end",
                                          "Application start", "B plays", "Application end"};
    // Once without an address, so that nothing is transferred, and once with uploads that fail.
    // Either way all six events have to end up in the file.
    for (const std::string& url : {std::string(), server.configurationUrl()}) {
        std::filesystem::remove(cache);
        const auto bHasEnded = folder / "B has ended";
        // Files from the first round would otherwise release A too early in the second.
        std::filesystem::remove(bHasEnded);
        // B's whole session lies within A's.
        const HostPart partOfA{.name = "A", .configurationUrl = url, .cache = cache, .endsWhenMade = bHasEnded};
        std::filesystem::remove(playingFile(partOfA));
        HostProcess a(partOfA);
        ASSERT_TRUE(waitUntil([&] { return std::filesystem::exists(playingFile(partOfA)); }));
        ASSERT_TRUE(HostProcess({.name = "B", .configurationUrl = url, .cache = cache}).ends());
        writeFile(bHasEnded, "");
        ASSERT_TRUE(a.ends());
        EXPECT_THAT(namesIn(cache), UnorderedElementsAreArray(all)) << url;
        EXPECT_THAT(readFile(cache), testing::Not(testing::HasSubstr("uploading"))) << url;
    }
}

// The 100 left over and three events from each host make 106. The comparison counts duplicates, so
// an event that both hosts took from the cache would fail it.
TEST_F(Reporting, SendsEachEventOfASharedCacheOnceFromHostsThatStartTogether) {
    if (const auto part = HostProcess::partOfThisProcess()) return play(*part);
    const auto cache = folder / "cache";
    // As the last release wrote it.
    nlohmann::json leftOver = nlohmann::json::array();
    std::vector<std::string> all = {"Application start", "A plays", "Application end",
                                    "Application start", "B plays", "Application end"};
    for (int i = 0; i < 100; ++i) {
        all.push_back("Left over " + std::to_string(i));
        leftOver.push_back({{"event", all.back()}, {"properties", nlohmann::json::object()}});
    }
    writeFile(cache, leftOver.dump());
    {
        // Both are started before either is waited for, so that they reach for the cache at the
        // same time.
        HostProcess a({.name = "A", .configurationUrl = server.configurationUrl(), .cache = cache, .drains = true});
        HostProcess b({.name = "B", .configurationUrl = server.configurationUrl(), .cache = cache, .drains = true});
        ASSERT_TRUE(a.ends());
        ASSERT_TRUE(b.ends());
    }
    EXPECT_THAT(accepted(), UnorderedElementsAreArray(all));
    EXPECT_THAT(namesIn(cache), IsEmpty());
}

TEST_F(Reporting, StartsNoThreadAndWaitsForNothingWithoutAnAddress) {
    // Already includes the server's thread, as the fixture is built before the test body.
    const std::size_t threads = threadNames().size();
    settings.configurationUrl = "";
    start();
    EXPECT_FALSE(trackAndWait(Event("E", true), nullptr, forever));
    setTransferAllowed(false);
    setTransferAllowed(true);
    EXPECT_THAT(threadNames(), SizeIs(threads));
    EXPECT_TRUE(shutdown());
    // Opting out leaves an event here, opting in again does not.
    EXPECT_THAT(cached(), ElementsAre("Application start", "E", "Opt out", "Application end"));
}

TEST_F(Reporting, SaysOptOutAndThenNothingUntilTheUserOptsIn) {
    start();
    ASSERT_TRUE(historyBecomes("GGP"));
    setTransferAllowed(false);
    // Checked without waiting: setTransferAllowed(false) returns only after its event has been
    // uploaded.
    EXPECT_THAT(accepted(), ElementsAre("Application start", "Opt out"));
    EXPECT_FALSE(trackAndWait(Event("Dropped", true), nullptr, forever));
    EXPECT_FALSE(shutdown());

    start();
    EXPECT_FALSE(isTransferAllowed());
    giveItAMoment();
    // The refusal outlasts the session: the second start does not even fetch the configuration.
    EXPECT_EQ(server.history(), "GGPP");

    setTransferAllowed(true);
    EXPECT_TRUE(trackAndWait(Event("Back", true), nullptr, forever));
    // Neither "Dropped" nor the second session's "Application start" is made up for after the
    // consent.
    EXPECT_THAT(accepted(), ElementsAre("Application start", "Opt out", "Back"));
    shutdown();
    start();
    EXPECT_TRUE(isTransferAllowed());
}

// The opt-out cancels the first configuration request, before there is any address to upload to.
// Opting in has to begin that fetch anew.
TEST_F(Reporting, OptsInAgainAfterAnOptOutThatCameBeforeTheWorker) {
    server.answerGetWith(UsageServer::silence);
    start();
    ASSERT_TRUE(historyBecomes("G"));
    setTransferAllowed(false);
    EXPECT_TRUE(waitUntil([&] { return server.waitingClients() == 0; }, 20s));

    server.answerGetWith(200);
    setTransferAllowed(true);
    EXPECT_TRUE(trackAndWait(Event("Back", true), nullptr, forever));
}

// The retry delay is an hour, so a missed wake-up would leave a thread waiting. Four threads with
// 25 events each, and "Application start", make 101.
TEST_F(Reporting, LosesNoWakeUpAndNoEventOfSeveralThreads) {
    start();
    {
        std::vector<std::jthread> threads;
        for (int thread = 0; thread < 4; ++thread) {
            threads.emplace_back([] {
                for (int i = 0; i < 25; ++i) {
                    addSuperProperty("Turn", i);
                    EXPECT_TRUE(trackAndWait(Event("E", true), nullptr, forever));
                }
            });
        }
    }
    EXPECT_THAT(accepted(), SizeIs(101));
}

// The sleep grows from 0 to 11.7 ms, so the end falls at a different stage of the transfer each
// time. The 40 starts, 40 ends and 10 opt-outs, from rounds 0, 4 and so on to 36, make at least 90
// events, sent or cached.
TEST_F(Reporting, CanEndAtAnyMomentOfATransfer) {
    settings.stopGrace = settings.optOutPatience = 0ms;
    for (int i = 0; i < 40; ++i) {
        start();
        std::this_thread::sleep_for(i * 300us);
        if (i % 4 == 0) setTransferAllowed(false);
        setTransferAllowed(true);
        shutdown();
    }
    // An upload that was cancelled may have arrived all the same.
    EXPECT_GE(accepted().size() + cached().size(), 90);
}

} // namespace
} // namespace qv::uret
