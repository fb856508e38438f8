// Built only where the build names a usage-data server: that server is on loopback, started here, and the address's
// port is the one that it listens on.

#include "plugin/InstalledPlugIn.h"
#include "support/ChildProcess.h"
#include "support/PrivateHome.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <regex>

namespace QV::TEST {
namespace {

/// The server of the build's address, with a certificate that only this process trusts.
class UsageDataServer {
public:
    UsageDataServer() {
        std::smatch port;
        const std::string url = VANTREL_USAGE_DATA_URL;
        EXPECT_TRUE(std::regex_match(url, port, std::regex("https://localhost:([0-9]+)/tracking\\.cfg"))) << url;
        ChildProcess openssl({"openssl", "req", "-x509", "-newkey", "ed25519", "-nodes", "-subj", "/CN=localhost",
                              "-addext", "subjectAltName=DNS:localhost", "-out", certificate_, "-keyout", key_});
        EXPECT_EQ(openssl.wait(), 0) << openssl.errors();
        setenv("SSL_CERT_FILE", certificate_.c_str(), 1);
        server_.emplace(std::vector<std::string>{"python3", VANTREL_TLS_SERVER, certificate_, key_, port[1]});
        // Another run of the tests may hold the port for a while.
        EXPECT_TRUE(waitUntil([&] { return output().find('\n') != std::string::npos; })) << server_->errors();
    }

    /// Whether an upload had the event with that name and account id.
    bool received(const std::string& account, const std::string& name) const {
        std::istringstream lines(server_->output());
        std::string line;
        std::getline(lines, line); // The port.
        // A line without its end is still being written.
        while (std::getline(lines, line) && !lines.eof())
            for (const auto& event : nlohmann::json::parse(line))
                if (event == nlohmann::json{account, name}) return true;
        return false;
    }

    /// What it got so far.
    std::string output() const { return server_->output(); }

private:
    const TemporaryFolder folder_;
    const std::string certificate_ = folder_ / "certificate.pem";
    const std::string key_ = folder_ / "key.pem";
    std::optional<ChildProcess> server_;
};

/// Whether the plug-in's cache holds the event with that name and account id.
bool cached(const std::string& account, const std::string& name) {
    const auto cache = homeFolder() / ".local/share/Quorvel/Vantrel/UserData.json";
    for (const auto& event : nlohmann::json::parse(readFile(cache)))
        if (event.at("event") == name && event.at("properties").value("URET account id", "") == account) return true;
    return false;
}

TEST(AServerConfiguredBuild, ReportsASessionToItsServer) {
    const UsageDataServer server;
    // The plug-in of every test of this build reports to that server: this test knows its own session by an account
    // id that only its private home gives.
    const std::string account = "Reporting host " + std::to_string(getpid());
    writeFile(homeFolder() / "Public/Quorvel/tracking.json", nlohmann::json{{"account-id", account}}.dump());
    {
        const InstalledPlugIn plugIn({.product = "Reporting host"});
        EXPECT_TRUE(waitUntil([&] { return server.received(account, "Application start"); })) << server.output();
    }
    // The host waits for it so long only: while the server is busy with others, it waits in the cache.
    EXPECT_TRUE(server.received(account, "Application end") || cached(account, "Application end")) << server.output();
}

} // namespace
} // namespace QV::TEST
