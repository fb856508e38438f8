/*
 * Checks how registry operations are passed to an elevated server and how long that server lives.
 * The fixture installs a launcher that creates a recording server, whose start, calls and end go
 * into one list of strings. Tests then work through a registry key, through the product's keys or
 * by acquiring the server directly, and compare the list in order. The list belongs to the fixture
 * and so survives the server that writes to it.
 */
#include "gp/registry/ATLRegistryImpl.h"
#include "gp/registry/ElevatedRegistryServer.h"
#include "gp/registry/RegistryKey.h"

#include <gmock/gmock.h>

#include <thread>

namespace QV::GP {
namespace {

using enum RegistryFlag;
using testing::ElementsAre;

class RecordingServer final : public ElevatedRegistryServer {
public:
    explicit RecordingServer(std::vector<std::string>& calls) : calls_(calls) { record("start"); }
    ~RecordingServer() override { record("end"); }

    bool setBasePath(std::string_view path) override { return record("base ", path); }
    // The name is recorded before it is judged, so a refused key still shows up in the calls.
    bool setKeyName(std::string_view name) override { return record("key ", name) && name != "Refused"; }
    bool putString(std::string_view, std::string_view text) override { return record("put ", text); }
    bool putDWORD(std::string_view, std::uint32_t value) override { return record("put ", std::to_string(value)); }
    std::optional<std::string> getString(std::string_view name) override { return std::string(name) + " served"; }
    // Having no number to give makes readBool fail below, while getString answers for any name and
    // neither is recorded.
    std::optional<std::uint32_t> getDWORD(std::string_view) override { return std::nullopt; }

private:
    bool record(std::string call, std::string_view argument = "") {
        calls_.push_back(call.append(argument));
        return true;
    }

    std::vector<std::string>& calls_;
};

struct ElevatedServer : testing::Test {
    ElevatedServer() {
        setElevatedServerLauncher([this] { return std::make_unique<RecordingServer>(calls); });
        beginElevatedServerSharing();
    }
    ~ElevatedServer() override {
        // Sharing ends first, because a server that is still alive writes "end" into calls, and
        // the launcher is cleared because it captures this fixture.
        endElevatedServerSharing();
        setElevatedServerLauncher({});
    }

    std::vector<std::string> calls;
};

TEST_F(ElevatedServer, IsPointedAtTheKeyForEveryOperation) {
    RegistryKey key;
    // View32 puts Wow6432Node into the path, whose last part becomes the key name and the rest the
    // base. The single name Top sends no base, and the write names its key again before it puts
    // the value.
    ASSERT_TRUE(key.open("SOFTWARE\\Quorvel\\Vantrel", LocalMachine | Elevated | View32));
    ASSERT_TRUE(key.open("Top", LocalMachine | Elevated));
    EXPECT_TRUE(key.writeDWORDValue("n", 5));
    EXPECT_THAT(calls, ElementsAre("start", "base Software\\Wow6432Node\\Quorvel", "key Vantrel", "key Top", "key Top",
                                   "put 5"));

    std::string text;
    bool flag = false;
    EXPECT_TRUE(key.readString("name", text));
    EXPECT_EQ(text, "name served");
    EXPECT_FALSE(key.readBool("name", flag));
    // A refused open also leaves the key closed, although it was open on Top until now.
    EXPECT_FALSE(key.open("Refused", LocalMachine | Elevated));
    EXPECT_FALSE(key.isOpen());
}

TEST_F(ElevatedServer, StaysForAllThreadsWhenTheLibrarysThreadStartedIt) {
    releaseElevatedServer(acquireElevatedServer());
    std::thread([] { releaseElevatedServer(acquireElevatedServer()); }).join();
    EXPECT_THAT(calls, ElementsAre("start"));
    endElevatedServerSharing();
    EXPECT_THAT(calls, ElementsAre("start", "end"));
}

// Two acquisitions need two releases: the null release counts for nothing, the first real one
// leaves the server running, and the second ends it.
TEST_F(ElevatedServer, EndsWithTheLastUseOfAnotherThreadThatStartedIt) {
    std::thread([this] {
        ElevatedRegistryServer* server = acquireElevatedServer();
        EXPECT_EQ(acquireElevatedServer(), server);
        releaseElevatedServer(nullptr);
        releaseElevatedServer(server);
        EXPECT_THAT(calls, ElementsAre("start"));
        releaseElevatedServer(server);
    }).join();
    EXPECT_THAT(calls, ElementsAre("start", "end"));
}

TEST_F(ElevatedServer, WritesTheProductsMachineKeyWhenThatIsReadOnly) {
    DETAIL::ATLRegistryImpl keys;
    keys.openKeys("Vantrel");
    EXPECT_TRUE(keys.prepareElevatedMachineKey(true));
    EXPECT_TRUE(keys.writeString("Locale", "DEU", RegistryScope::UserThenMachine));
    EXPECT_THAT(calls,
                ElementsAre("start", "key Vantrel", "base SOFTWARE\\Wow6432Node\\Quorvel\\", "key Vantrel", "put DEU"));
}

} // namespace
} // namespace QV::GP
