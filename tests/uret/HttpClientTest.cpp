#include "uret/upload/HttpClient.h"

#include "UsageServer.h"
#include "support/ChildProcess.h"
#include "uret/upload/AsyncHttpResult.h"

#include <gmock/gmock.h>

#include <atomic>
#include <ostream>

namespace qv::uret {

// So that a failed expectation shows what the request ended with, not the bytes of the struct.
void PrintTo(const HttpOutcome& outcome, std::ostream* out) {
    *out << (outcome.success ? "success: " : "failure: ") << testing::PrintToString(outcome.message);
}

namespace {

using namespace QV::TEST;
using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::FieldsAre;
using testing::HasSubstr;

/// A GET, or with a body a POST.
HttpOutcome request(const std::string& url, const std::optional<std::string>& body = {}) {
    HttpClient client;
    const auto result = std::make_shared<AsyncHttpResult>();
    if (body) {
        client.post(url, *body, AsyncHttpResult::setterFor(result));
    } else {
        client.get(url, AsyncHttpResult::setterFor(result));
    }
    return result->wait(defaultPatience);
}

TEST(AsyncHttpResult, KeepsTheFirstOutcome) {
    AsyncHttpResult early;
    early.set(true, "first");
    early.set(false, "second");
    EXPECT_THAT(early.wait(defaultPatience), FieldsAre(true, "first"));

    AsyncHttpResult late;
    EXPECT_THAT(late.wait(1ms), FieldsAre(false, "Timeout expired"));
    late.set(true, "too late");
    EXPECT_THAT(late.wait(defaultPatience), FieldsAre(false, "Timeout expired"));
}

TEST(HttpClient, SucceedsWithA2xxStatusOnly) {
    UsageServer server;
    EXPECT_THAT(request(server.url("/in?q=1"), "body"), FieldsAre(true, "1"));
    EXPECT_THAT(server.requests(), ElementsAre(FieldsAre("POST", "/in?q=1", "text/plain; charset=utf-8", "body")));

    server.answerGetWith(204);
    EXPECT_THAT(request(server.url("/")), FieldsAre(true, ""));
    for (const int status : {302, 404, 500}) {
        server.answerGetWith(status);
        EXPECT_THAT(request(server.url("/")), FieldsAre(false, "HTTP status code not in 2xx range"));
    }
    EXPECT_EQ(server.history(), "PGGGG") << "plain HTTP follows no redirection";
    EXPECT_THAT(request(refusingUrl), FieldsAre(false, HasSubstr("connect")));
}

TEST(HttpClient, RefusesPlainHttpBeyondThisMachineAtOnce) {
    for (const char* url : {"https://a.example/x", "HTTPS://a.example", "http://localhost:80/", "http://127.8.0.1",
                            "http://[::1]:8080/x"})
        EXPECT_TRUE(isTrustedUrl(url)) << url;

    for (const char* url : {"", "nothing", "no url", "https:///x", "ftp://127.0.0.1/", "http://a.example/",
                            "http://192.0.2.1/", "http://127.0.0.1.a.example/", "http://127.0.0.1@a.example/",
                            "http://localhost.a.example/", "http://a.example/127.0.0.1"}) {
        ASSERT_FALSE(isTrustedUrl(url)) << url;
        std::optional<bool> outcome;
        HttpClient().post(url, "identifiers", [&](bool ok, const std::string&) { outcome = ok; });
        EXPECT_EQ(outcome, false) << url;
    }
}

TEST(HttpClient, VerifiesTheCertificateAndItsName) {
    const TemporaryFolder folder;
    const std::string certificate = folder / "certificate.pem";
    const std::string key = folder / "key.pem";
    const auto outcomeWith = [&](const std::string& name, bool trusted) {
        ChildProcess openssl({"openssl", "req", "-x509", "-newkey", "ed25519", "-nodes", "-subj", "/CN=" + name, "-out",
                              certificate, "-keyout", key});
        EXPECT_EQ(openssl.wait(), 0) << openssl.errors();
        std::filesystem::remove(folder / "trusted.pem");
        if (trusted) std::filesystem::copy(certificate, folder / "trusted.pem");

        const ChildProcess server({"python3", VANTREL_TLS_SERVER, certificate, key});
        EXPECT_TRUE(waitUntil([&] { return server.output().ends_with('\n'); })) << server.errors();
        return request("https://localhost:" + std::to_string(std::stoi(server.output())));
    };
    setenv("SSL_CERT_FILE", (folder / "trusted.pem").c_str(), 1);

    EXPECT_THAT(outcomeWith("localhost", true), FieldsAre(true, "secure"));
    EXPECT_THAT(outcomeWith("localhost", false), FieldsAre(false, HasSubstr("handshake")));
    EXPECT_THAT(outcomeWith("other.example", true), FieldsAre(false, HasSubstr("handshake")));
}

TEST(HttpClient, CancelsEveryRequestWithoutCallingBack) {
    UsageServer server;
    server.answerGetWith(UsageServer::silence);
    std::atomic<int> calls = 0;
    HttpClient client;
    for (int i = 0; i < 3; ++i)
        client.get(server.url("/"), [&](bool, const std::string&) { ++calls; });
    ASSERT_TRUE(waitUntil([&] { return server.waitingClients() == 3; }));

    client.cancel();
    HttpClient::waitUntilIdle(defaultPatience);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(waitUntil([&] { return server.waitingClients() == 0; }, 20s));

    client.post(server.url("/"), "", [&](bool ok, const std::string&) { calls += ok; });
    EXPECT_TRUE(waitUntil([&] { return calls == 1; }));
}

} // namespace
} // namespace qv::uret
