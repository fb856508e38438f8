// Built only where the build names a usage-data server: that server is on loopback, started here, and the address's
// port is the one that it listens on.

#include "plugin/InstalledPlugIn.h"
#include "support/ChildProcess.h"

#include <gmock/gmock.h>

#include <regex>

namespace QV::TEST {
namespace {

using testing::HasSubstr;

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

    /// A line for each upload: the names of its events.
    std::string output() const { return server_->output(); }

private:
    const TemporaryFolder folder_;
    const std::string certificate_ = folder_ / "certificate.pem";
    const std::string key_ = folder_ / "key.pem";
    std::optional<ChildProcess> server_;
};

TEST(AServerConfiguredBuild, ReportsASessionToItsServer) {
    const UsageDataServer server;
    {
        const InstalledPlugIn plugIn({.product = "Reporting host"});
        EXPECT_TRUE(waitUntil([&] { return server.output().find("Application start") != std::string::npos; }))
            << server.output();
    }
    EXPECT_THAT(server.output(), HasSubstr("Application end"));
}

} // namespace
} // namespace QV::TEST
