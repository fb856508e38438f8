// Linked like the plug-in, whose statics are never destroyed: `std::atexit` does nothing here either.

#include "uret/Reporting.h"

#include "UsageServer.h"
#include "platform/os/Process.h"
#include "support/Files.h"
#include "support/WaitUntil.h"

#include <gmock/gmock.h>

/// What a request holds when the process exits under it is no leak.
static bool exitsDuringARequest = false;

extern "C" int __lsan_is_turned_off() {
    return exitsDuringARequest;
}

/// As in the plug-in's module.
extern "C" int __wrap___cxa_atexit(void (*)(void*), void* /*object*/, void* /*library*/) {
    return 0;
}

namespace qv::uret {
namespace {

using namespace QV::TEST;
using namespace std::chrono_literals;

constexpr std::chrono::milliseconds forever = 1h;

TEST(ProcessExit, WithoutShutdownIsReportedByTheNextSession) {
    const auto start = [] {
        setTransferSettings({.configurationUrl = ""});
        init("Product", {}, Flavour::Productive, false);
    };
    const auto abnormalInNextSession = [&] {
        start();
        Event event = applicationStartEvent();
        shutdown();
        return eventProperty(event, "Abnormal termination").get<std::int64_t>();
    };
    EXPECT_EQ(abnormalInNextSession(), 0);
    EXPECT_EXIT((start(), std::exit(3)), testing::ExitedWithCode(3), "");
    EXPECT_EQ(abnormalInNextSession(), 1);
    EXPECT_EQ(abnormalInNextSession(), 0);
}

// A host's exit handlers are its own, and work; here only the platform's way of registering one does.
TEST(ProcessExit, IsCleanInTheMiddleOfASession) {
    const auto exitWhile = [](int getStatus, int postStatus) {
        exitsDuringARequest = true;
        // Static and made first, so that it is still serving while the reporter is taken down.
        static UsageServer server;
        // Like a host that closes its plug-ins in a static destructor.
        QV::PLATFORM::callAtExit([] { shutdown(); });
        server.answerGetWith(getStatus);
        server.answerPostWith(postStatus);
        setTransferSettings(
            {.configurationUrl = server.configurationUrl(), .uploadTimeout = forever, .retryDelay = 0ms});
        init("Product", {}, Flavour::Productive, false);
        std::exit(waitUntil([] { return server.waitingClients() > 0 || server.history().size() > 5; }) ? 0 : 1);
    };
    EXPECT_EXIT(exitWhile(UsageServer::silence, 200), testing::ExitedWithCode(0), "^$");
    EXPECT_EXIT(exitWhile(200, UsageServer::silence), testing::ExitedWithCode(0), "^$");
    EXPECT_EXIT(exitWhile(200, 500), testing::ExitedWithCode(0), "^$");
}

TEST(ProcessExit, LeavesTheCacheAloneForAShutdownThatComesAfterItWithoutATransfer) {
    // Not static, since statics are never destroyed here.
    const TemporaryFolder folder;
    const auto exitWithoutATransfer = [&] {
        QV::PLATFORM::callAtExit([] { shutdown(); });
        setTransferSettings({.configurationUrl = ""});
        setCacheFile(folder / "cache", 1500);
        init("Product", {}, Flavour::Productive, false);
        std::exit(0);
    };
    EXPECT_EXIT(exitWithoutATransfer(), testing::ExitedWithCode(0), "^$");
    EXPECT_FALSE(std::filesystem::exists(folder / "cache")) << "the libraries that write it may be gone by then";
}

} // namespace
} // namespace qv::uret
