#include "plugin/InstalledPlugIn.h"
#include "support/ChildProcess.h"
#include "support/PrivateHome.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

namespace QV::TEST {
namespace {

/// The product's own port, which the client knows too.
constexpr unsigned keywordPort = 8271;

void runClient(const std::string& testCase) {
    ChildProcess client({"python3", CLIENT_FOLDER "/keywords.py", testCase});
    EXPECT_EQ(client.wait(), 0) << client.errors();
}

[[noreturn]] void exitWithWhetherAnInstanceListens() {
    const InstalledPlugIn instance;
    runClient("NobodyListens");
    std::_Exit(testing::Test::HasFailure());
}

bool writeText(const char* path, const std::string& text) {
    std::ofstream file(path);
    return static_cast<bool>(file << text << std::flush);
}

/// Moves this process and those it starts to a network of their own, with nothing but a loopback, so that no other
/// program on the machine (another run of these tests, say) can hold the port. False where the system allows none:
/// an unprivileged process needs a user namespace for it, and only a process with one thread may make that.
bool enterOwnLoopback() {
    if (unshare(CLONE_NEWNET) != 0) {
        const auto user = std::to_string(getuid()), group = std::to_string(getgid());
        if (unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0) return false;
        // The same ids inside, so that files keep their owners.
        writeText("/proc/self/setgroups", "deny");
        if (!writeText("/proc/self/uid_map", user + ' ' + user + " 1") ||
            !writeText("/proc/self/gid_map", group + ' ' + group + " 1"))
            return false;
    }
    const int control = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ifreq loopback{};
    std::strncpy(loopback.ifr_name, "lo", IFNAMSIZ - 1);
    const bool up = control >= 0 && ioctl(control, SIOCGIFFLAGS, &loopback) == 0 &&
                    (loopback.ifr_flags |= IFF_UP, ioctl(control, SIOCSIFFLAGS, &loopback) == 0);
    if (control >= 0) close(control);
    return up;
}

/// The socket that listens on the port, as the system lists them; nothing when none does.
std::optional<std::string> listeningSocket(unsigned port) {
    constexpr std::string_view listening = "0A";
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        std::ifstream lines(table);
        std::string line;
        std::getline(lines, line); // the column titles
        while (std::getline(lines, line)) {
            std::istringstream fields(line);
            std::string slot, local, remote, state, queues, timer, retransmits, owner, timeout, inode;
            fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> owner >> timeout >> inode;
            const auto colon = local.rfind(':');
            if (state == listening && colon != local.npos && std::stoul(local.substr(colon + 1), nullptr, 16) == port)
                return "socket:[" + inode + "]";
        }
    }
    return std::nullopt;
}

/// The process that holds a socket, as far as this user may see.
std::string holderOf(const std::string& socket) {
    std::error_code ignored;
    for (const auto& process : std::filesystem::directory_iterator("/proc", ignored)) {
        const std::string id = process.path().filename();
        if (!std::ranges::all_of(id, [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) continue;
        for (const auto& descriptor : std::filesystem::directory_iterator(process.path() / "fd", ignored)) {
            if (std::filesystem::read_symlink(descriptor.path(), ignored) != socket) continue;
            std::string name;
            std::getline(std::ifstream(process.path() / "comm"), name);
            return "process " + id + " (" + name + ")";
        }
    }
    return "a process of another user";
}

/// Empty while nothing listens on the port.
std::string whoHoldsThePort() {
    const auto socket = listeningSocket(keywordPort);
    if (!socket) return {};
    return holderOf(*socket);
}

// One test, because the port is fixed. The host makes no call while a client runs.
TEST(TestAutomation, TheFirstInstanceServesEveryKeywordOnceSwitchedOn) {
    // Where the port has to be shared with the machine, the test waits for it to be free, and goes on only while this
    // process holds it: the answers of another program prove nothing.
    if (!enterOwnLoopback()) {
        const auto portIsFree = [] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50)); // The system's list of sockets is long.
            return !listeningSocket(keywordPort);
        };
        const bool free = waitUntil(portIsFree, std::chrono::minutes(1));
        ASSERT_TRUE(free) << "Port " << keywordPort << " is held by " << whoHoldsThePort()
                          << ", and this machine gives the test no network of its own";
    }
    // A process reads the switches only once, so it takes another to see them off.
    EXPECT_EXIT(exitWithWhetherAnInstanceListens(), testing::ExitedWithCode(false), "");

    writeFile(homeFolder() / ".config/Quorvel/registry.json",
              R"({"Software\\Quorvel\\Vantrel": {"7a3e9f1c5b08d2e6a4f7c1e93d5b08f2c6a4e917": 1}})");
    {
        const InstalledPlugIn first;
        const InstalledPlugIn second;
        const std::string us = "process " + std::to_string(getpid());
        ASSERT_TRUE(whoHoldsThePort().starts_with(us + ' '))
            << "Port " << keywordPort << " is held by " << whoHoldsThePort() << ", not by this " << us;
        runClient("Keywords");
        EXPECT_EQ(first.get("Mix"), 0.125f);
        EXPECT_EQ(second.get("Mix"), 0.5f);
    }
    runClient("NobodyListens");
}

} // namespace
} // namespace QV::TEST
