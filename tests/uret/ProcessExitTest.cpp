// Linked like the plug-in, whose statics are never destroyed: `std::atexit` does nothing here either.

#include "uret/Reporting.h"

#include "UsageServer.h"
#include "platform/os/Process.h"
#include "support/Files.h"
#include "support/PrivateHome.h"
#include "support/WaitUntil.h"

#include <gmock/gmock.h>

#include <dlfcn.h>
#include <netdb.h>

#include <atomic>
#include <thread>

/// What a request holds when the process exits under it is no leak.
static bool exitsDuringARequest = false;

extern "C" int __lsan_is_turned_off() {
    return exitsDuringARequest;
}

/// As in the plug-in's module.
extern "C" int __wrap___cxa_atexit(void (*)(void*), void* /*object*/, void* /*library*/) {
    return 0;
}

/// A name whose lookup takes longer than any test, as when the resolver's server is out of reach.
static constexpr std::string_view unanswered = "unanswered.example";
static std::atomic<bool> lookingUpUnanswered = false;

extern "C" int getaddrinfo(const char* name, const char* service, const addrinfo* hints, addrinfo** found) {
    if (name && name == unanswered) {
        lookingUpUnanswered = true;
        std::this_thread::sleep_for(std::chrono::seconds(30));
        return EAI_AGAIN;
    }
    static const auto system = reinterpret_cast<decltype(&getaddrinfo)>(dlsym(RTLD_NEXT, "getaddrinfo"));
    return system(name, service, hints, found);
}

namespace qv::uret {
namespace {

using namespace QV::TEST;
using namespace std::chrono_literals;

constexpr std::chrono::milliseconds forever = 1h;

/// Each with settings of its own: what one session stores is read by the next.
class ProcessExit : public testing::Test {
protected:
    const PrivateHome home;
};

TEST_F(ProcessExit, WithoutShutdownIsReportedByTheNextSession) {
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
TEST_F(ProcessExit, IsCleanInTheMiddleOfASession) {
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

TEST_F(ProcessExit, WaitsForNoLookupOfAName) {
    const auto exitWhileLookingUp = [] {
        exitsDuringARequest = true;
        QV::PLATFORM::callAtExit([] { shutdown(); });
        setTransferSettings({.configurationUrl = "https://" + std::string(unanswered) + "/tracking.cfg"});
        init("Product", {}, Flavour::Productive, false);
        std::exit(waitUntil([] { return lookingUpUnanswered.load(); }) ? 0 : 1);
    };
    const auto begin = std::chrono::steady_clock::now();
    EXPECT_EXIT(exitWhileLookingUp(), testing::ExitedWithCode(0), "^$");
    // Room for a busy machine beyond the half second of patience at exit, but not for the lookup.
    EXPECT_LT(std::chrono::steady_clock::now() - begin, 10s);
}

} // namespace
} // namespace qv::uret
