/*
 * Loads the plug-in as a host would and checks what its usage tracking sends to a local server or
 * leaves in the cache. The fixture's open() adds an instance, and the first one sets the address
 * for the session; probe() then sends an event and returns it as the server received it, with the
 * properties of that moment. Closing the last instance ends the session. Settings that a session
 * is to find must therefore be written before open().
 */
#include "UsageServer.h"
#include "fxf/app/Entry.h"
#include "fxf/tracking/ApplicationKind.h"
#include "fxf/tracking/HostProcess.h"
#include "fxf/tracking/UsageDataTracking.h"
#include "fxfdelay/Product.h"
#include "gp/system/Paths.h"
#include "host/OpenEditor.h"
#include "platform/desktop/thread/UiThread.h"
#include "support/VirtualDisplay.h"
#include "uia/app/Application.h"
#include "uia/app/ApplicationHeadless.h"
#include "uret/Reporting.h"
#include "uret/settings/ReporterSettings.h"

#include <gmock/gmock.h>

#include <list>

namespace QV::TEST {
namespace {

namespace uret = qv::uret;
namespace tracking = FXF::usage_data_tracking;
using namespace std::chrono_literals;
using nlohmann::json;
using testing::ElementsAre;
using testing::UnorderedElementsAre;

void expectProperties(const json& event, const json& expected) {
    // A property that is missing reads as null, so an expected nullptr asks for its absence.
    for (const auto& [name, value] : expected.items())
        EXPECT_EQ(event.at("properties").value(name, json()), value) << name;
}

class UsageData : public testing::Test {
protected:
    UsageData() { FXFDELAY::registerProduct(); }

    /// The first of a session talks to the server at `url`.
    HOST::Instance& open(HOST::HostSettings host = {}) {
        // Applied only while no instance is open. A test that changes `url` in the middle of a
        // session sees the effect after closing them all.
        if (plugIns.empty()) uret::setTransferSettings({.configurationUrl = url});
        return plugIns.emplace_back([](auto callback) { return FXF::APP::createPlugInInstance(callback, 1, 2, 2); },
                                    std::move(host));
    }

    std::vector<json> cached() const { return json::parse(readFile(dataFolder / "UserData.json")); }

    /// An event that is queued now, as the server gets it.
    json probe() {
        // Waits for the transfer, so the last event the server accepted is this one. Each call
        // adds another "Probe" to the server's list, also when it is polled.
        EXPECT_TRUE(uret::trackAndWait(uret::Event("Probe", true), nullptr, defaultPatience));
        return server.acceptedEvents().back();
    }

    const std::filesystem::path dataFolder = GP::Paths::localAppDataCompanyFolder() / "Vantrel";
    UsageServer server;
    std::string url = server.configurationUrl();
    // A list, since the references that open() returns must survive further instances. Declared
    // last, so that the instances are destroyed while the server still runs.
    std::list<HOST::Instance> plugIns;
};

TEST_F(UsageData, TellsOfTheFirstHostAndOfTheAudioFormat) {
    uret::openForWriting("Vantrel").writeDWORDValue("DefaultViewSize", 150);
    open({.product = "First", .version = -12});
    HOST::Instance& playing = open({.product = "Second"});
    playing.resume(96000);
    std::vector<float> left(300), right(300);
    playing.processStereo(left, right, 300);

    // The buffer size of 300 comes from the processing call and may reach the tracking later,
    // hence the polling.
    EXPECT_TRUE(waitUntil([&] { return probe().at("properties").value("Buffer size", 0) == 300; }));
    // The second instance raises the count to 2, but the host's name stays that of the first.
    expectProperties(probe(), {{"Sample rate", 96000}, {"Instance count", 2}, {"Host name", "First"}});
    const auto events = server.acceptedEvents();
    // Two instances share one session, so there is one start. The probes are left out, as their
    // number depends on the polling.
    EXPECT_EQ(std::ranges::count(eventNames(events), "Application start"), 1);
    expectProperties(events.front(), {{"Abnormal termination", 0},
                                      {"App name", "Vantrel"},
                                      {"App version build", 22},
                                      {"App flavour", "Productive"},
                                      {"Host name", "First"},
                                      {"Host version", "-12"},
                                      {"PlugIn Type", "VST"},
                                      {"Screen count", 1},
                                      {"Default view size", 150},
                                      {"View size", json::array()}});
}

TEST_F(UsageData, EndsWithTheLastInstanceAndWaitsInTheCacheWithoutAnAddress) {
    url = "";
    HOST::Instance& plugIn = open({.product = "Standalone"});
    plugIn.resume(88200);
    // Without an address there is nothing to transfer, and no worker thread is started.
    EXPECT_THAT(threadNames(), testing::Not(testing::Contains("URET_Worker")));
    plugIns.clear();
    ASSERT_THAT(eventNames(cached()), ElementsAre("Application start", "Application end"));
    // No audio was processed in this session, so the last event has a sample rate but no buffer
    // size.
    expectProperties(cached().back(),
                     {{"Sample rate", 88200}, {"Instance count", 0}, {"Buffer size", nullptr}, {"Host name", nullptr}});

    // The new session has an address. It first delivers the two cached events, then its own, in
    // the order in which they arose.
    url = server.configurationUrl();
    open();
    probe();
    EXPECT_THAT(eventNames(server.acceptedEvents()),
                ElementsAre("Application start", "Application end", "Application start", "Probe"));
}

TEST_F(UsageData, CountsOpenEditorsAndRemembersTheirSizes) {
    const VirtualDisplay display;
    HOST::Instance& plugIn = open();
    {
        HOST::Window window("Editor");
        const HOST::OpenEditor editor(plugIn, window);
        int width = 0, height = 0;
        // Prints width and height with a blank between them, just as the two extractions need it.
        std::istringstream(display.xdotool({"getdisplaygeometry"})) >> width >> height;
        expectProperties(probe(), {{"Editors open count", 1}, {"Screen resolutions (x, y)", {{width, height}}}});
    }
    // The editor is closed by now, but the count may follow later.
    EXPECT_TRUE(waitUntil([&] { return probe().at("properties").at("Editors open count") == 0; }));

    // With two more instances open, the first can go without ending the session. The size of its
    // editor must still be reported afterwards.
    open();
    open();
    plugIns.pop_front();
    plugIns.pop_front();
    expectProperties(probe(), {{"View size", {125}}});
    // The display is a local and would be destroyed before the fixture's instances, so they are
    // closed here while it still exists.
    plugIns.clear();
}

TEST_F(UsageData, ConnectsToNothingWithoutConsentEvenIfItsFolderCannotBeMade) {
    // A file at this path keeps the folder from being created, so the refusal has to hold without
    // it.
    writeFile(dataFolder, "a file in the folder's place");
    uret::openForWriting("Vantrel").writeDWORD("uret-allow-transfer", false);
    open();
    EXPECT_FALSE(tracking::isReporterActive());
    plugIns.clear();
    EXPECT_EQ(server.history(), "");
}

TEST_F(UsageData, StartsABetaAtOnceAndOverTheUsersChoice) {
    url = "";
    open();
    uret::openForWriting("Beta").writeDWORD("uret-allow-transfer", false);
    const auto restart = [&](const tracking::Config& config) {
        // Stops the running session and starts another with the given configuration, all in one
        // call on the UI thread. The server's address is set between the two, while no session is
        // running.
        PLATFORM::callOnUiThread([&] {
            tracking::stop();
            uret::setTransferSettings({.configurationUrl = server.configurationUrl()});
            tracking::start(*UIA::Application::instance(), config);
            // Without `sendStartAtInit`, the session does not count as started yet at this point.
            EXPECT_EQ(tracking::isStarted(), config.sendStartAtInit);
            tracking::setHostProperties("Host", "");
        });
    };
    restart({.productName = "Own", .productVersion = {}, .tokenMode = tracking::TokenMode::Product});
    // The empty host version passed above is reported as "undefined".
    expectProperties(probe(), {{"token", uret::build::productToken}, {"Host version", "undefined"}});
    restart({.productName = "Beta", .productVersion = {}, .sendStartAtInit = true, .betaBuild = true});
    // The probe arrives although the transfer was refused under "Beta" before: a beta build does
    // not heed that setting.
    expectProperties(probe(), {{"token", uret::build::testToken}, {"App flavour", "Beta"}});
}

TEST_F(UsageData, DoesNotHoldUpTheLastCloseWhenTheServerIsOutOfReach) {
    const auto closesPromptly = [&](const std::string& history) {
        open();
        // Makes sure that the session has got as far as the request that is to hang before the
        // instances are closed.
        ASSERT_TRUE(waitUntil([&] { return server.history() == history; }));
        const auto begin = std::chrono::steady_clock::now();
        plugIns.clear();
        // Room for a busy machine, but not for the ten seconds after which a request would end by itself.
        EXPECT_LT(std::chrono::steady_clock::now() - begin, 6s) << history;
        EXPECT_TRUE(waitUntil([&] { return server.waitingClients() == 0; }, 20s));
        // Neither event was delivered, so both must be in the cache. The folder is then removed,
        // or the next round would find them there.
        EXPECT_THAT(eventNames(cached()), UnorderedElementsAre("Application start", "Application end"));
        std::filesystem::remove_all(dataFolder);
    };
    url = refusingUrl;
    closesPromptly("");

    url = server.configurationUrl();
    server.answerGetWith(UsageServer::silence);
    closesPromptly("G");

    server.answerGetWith(200);
    server.answerPostWith(UsageServer::silence);
    // The history goes on through all rounds: the first G belongs to the round before, and this
    // one adds GGP, ending with the POST that gets no answer.
    closesPromptly("GGGP");
}

TEST(HostProgram, IsTheValidatorByItsPath) {
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    const bool isValidator = self.filename() == "vst3validator";
    ASSERT_EQ(tracking::isVst3Validator(), isValidator);
    // In the copy started below, this return keeps the test from copying and starting itself again
    // without end.
    if (isValidator) return;

    const TemporaryFolder folder;
    std::filesystem::copy(self, folder / "vst3validator");
    // The same test runs in the copy, where the file's name makes the expectation above ask for
    // true. The filter leaves out all other tests.
    ChildProcess validator({folder / "vst3validator", "--gtest_filter=HostProgram.*"});
    EXPECT_EQ(validator.wait(), 0) << validator.output();
}

TEST(ApplicationKind, HasScreensOnlyWithWindows) {
    const UIA::ApplicationHeadless headless;
    // Without windows only the kind of plug-in is told and nothing about screens; without an
    // application there is nothing to tell at all.
    EXPECT_THAT(tracking::addApplicationKindProperties(&headless), ElementsAre(testing::Key("PlugIn Type")));
    EXPECT_TRUE(tracking::addApplicationKindProperties(nullptr).empty());
}

} // namespace
} // namespace QV::TEST
