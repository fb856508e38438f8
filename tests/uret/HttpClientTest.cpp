/*
 * Puts the HTTP client through real sockets on loopback and checks what each request ends with.
 * request() turns the client's callback into a value by waiting on an AsyncHttpResult, so that one
 * expectation can compare success and message. Ordinary answers come from UsageServer.
 * EndlessAnswer writes raw bytes from a thread of its own, for answers that are oversized, slow or
 * made of several parts, and takes a single connection, so each request to it needs a new one. For
 * HTTPS, a Python server runs as a child process with a certificate made for the case.
 */
#include "uret/upload/HttpClient.h"

#include "UsageServer.h"
#include "support/ChildProcess.h"
#include "uret/upload/AsyncHttpResult.h"

#include <gmock/gmock.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <ostream>
#include <thread>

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

/// Answers one request on loopback with a start and then the same bytes again and again, far more than any answer
/// should have, and notes how much went out before the client hung up.
class EndlessAnswer {
public:
    // 256 MiB, or 268,435,456 bytes. It is both the length that one answer announces and the count
    // at which sending ends by itself, so a lower final count means that sending was cut short.
    static constexpr std::size_t announced = 256 << 20;

    /// With a pause, each repetition goes out alone after it.
    EndlessAnswer(std::string start, std::string repeated, std::chrono::milliseconds pause = {})
        : start_(std::move(start)), repeated_(std::move(repeated)), pause_(pause),
          listener_(socket(AF_INET, SOCK_STREAM, 0)) {
        // Port 0 lets the system pick a free port, which getsockname() then reads back for url().
        sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}, .sin_zero = {}};
        socklen_t size = sizeof address;
        EXPECT_EQ(bind(listener_, reinterpret_cast<sockaddr*>(&address), size), 0);
        EXPECT_EQ(listen(listener_, 1), 0);
        EXPECT_EQ(getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size), 0);
        port_ = ntohs(address.sin_port);
        // Started last, when the socket listens and the port is known. A client that connects
        // before the thread reaches accept() waits in the backlog.
        thread_ = std::thread([this] { serve(); });
    }

    // Ends the thread wherever it is blocked: shutting down the listener wakes accept(), shutting
    // down the client wakes send() and recv(). The listener is closed only after the join, so that
    // its number cannot go to another socket while the thread still uses it.
    ~EndlessAnswer() {
        shutdown(listener_, SHUT_RDWR);
        if (const int client = client_; client >= 0) shutdown(client, SHUT_RDWR);
        thread_.join();
        close(listener_);
    }

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/tracking.cfg"; }
    // Counts the repeated part only, not the start. Bytes that still sit in socket buffers are
    // included, so the client may have read less.
    std::size_t sent() const { return sent_; }
    // Stays false while the thread is still sending, so a test has to poll it.
    bool hungUp() const { return hungUp_; }

private:
    void serve() {
        const int client = accept(listener_, nullptr, nullptr);
        if (client < 0) return;
        client_ = client;
        std::array<char, 4096> request{};
        [[maybe_unused]] const auto ignored = recv(client, request.data(), request.size(), 0);
        // Without MSG_NOSIGNAL, writing to a connection the client has closed would raise SIGPIPE
        // and end the whole test process.
        send(client, start_.data(), start_.size(), MSG_NOSIGNAL);
        std::string block = repeated_;
        // Only whole repetitions are joined, so that chunks and header lines stay complete. A
        // chunk of 16,392 bytes goes in four times, which makes a block of 65,568. An empty
        // repetition is kept out because the loop would never end.
        if (pause_ == std::chrono::milliseconds() && !repeated_.empty()) {
            while (block.size() < (64 << 10))
                block += repeated_;
        }
        while (sent_ < announced) {
            const auto count = send(client, block.data(), block.size(), MSG_NOSIGNAL);
            // A negative count means that the connection is gone. Zero comes from an empty block
            // and ends the loop at once when there is nothing to repeat.
            if (count <= 0) break;
            sent_ += static_cast<std::size_t>(count);
            std::this_thread::sleep_for(pause_);
        }
        hungUp_ = sent_ < announced;
        if (repeated_.empty()) {
            // Until the client has read it all: closing with its request unread might discard the answer.
            shutdown(client, SHUT_WR);
            while (recv(client, request.data(), request.size(), 0) > 0) {
            }
        }
        // Cleared before the close, since the descriptor's number may be given to another socket
        // from then on.
        client_ = -1;
        close(client);
    }

    const std::string start_;
    const std::string repeated_;
    const std::chrono::milliseconds pause_;
    const int listener_;
    int port_ = 0;
    // -1 while there is no connection to shut down. Atomic, like the two below, because the
    // server's thread writes it while the test's thread reads it.
    std::atomic<int> client_ = -1;
    std::atomic<std::size_t> sent_ = 0;
    std::atomic<bool> hungUp_ = false;
    std::thread thread_;
};

/// A GET, or with a body a POST.
HttpOutcome request(const std::string& url, const std::optional<std::string>& body = {},
                    std::chrono::milliseconds exchangeLimit = HttpClient::defaultExchangeLimit) {
    HttpClient client;
    const auto result = std::make_shared<AsyncHttpResult>();
    // Only a missing body means GET; an empty one is still posted.
    if (body) {
        client.post(url, *body, AsyncHttpResult::setterFor(result), exchangeLimit);
    } else {
        client.get(url, AsyncHttpResult::setterFor(result), exchangeLimit);
    }
    // Waits here while the client is alive, as it is destroyed on return. If no answer comes in
    // time, the outcome is a failure with "Timeout expired".
    return result->wait(defaultPatience);
}

TEST(AsyncHttpResult, KeepsTheFirstOutcome) {
    AsyncHttpResult early;
    early.set(true, "first");
    early.set(false, "second");
    EXPECT_THAT(early.wait(defaultPatience), FieldsAre(true, "first"));

    AsyncHttpResult late;
    // Running out of time is an outcome as well: it is kept, and the set() that follows changes
    // nothing.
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
    // One P for the POST, then one G each for 204, 302, 404 and 500.
    EXPECT_EQ(server.history(), "PGGGG") << "plain HTTP follows no redirection";
    EXPECT_THAT(request(refusingUrl), FieldsAre(false, HasSubstr("connect")));
}

TEST(HttpClient, TakesTheAnswerAfterItsInterimAnswers) {
    const std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: 1\r\n\r\n1";
    const std::string hints = "HTTP/1.1 103 Early Hints\r\nLink: </style.css>; rel=preload\r\n\r\n";
    std::string endlessHints;
    // One hint is 61 bytes long, so the loop stops after 269 of them, at 16,409 bytes. Each is
    // short and complete in itself, so only a limit on their sum can refuse them.
    while (endlessHints.size() < (16 << 10))
        endlessHints += hints;
    const struct {
        std::string name;
        std::string answers;
        HttpOutcome outcome;
    } cases[] = {
        {"continue", "HTTP/1.1 100 Continue\r\n\r\n" + answer, {true, "1"}},
        {"hints", hints + answer, {true, "1"}},
        {"three", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 102 Processing\r\n\r\n" + hints + answer, {true, "1"}},
        {"refusal",
         "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 503 Busy\r\nContent-Length: 0\r\n\r\n",
         {false, "HTTP status code not in 2xx range"}},
        // No answer to wait through: the connection would speak another protocol from then on.
        {"switching",
         "HTTP/1.1 101 Switching Protocols\r\nUpgrade: other\r\nConnection: Upgrade\r\n\r\n" + answer,
         {false, "HTTP status code not in 2xx range"}},
        // All that comes before the answer counts as its header.
        {"endless", endlessHints + answer, {false, "The answer's header is too long"}},
    };
    for (const auto& [name, answers, outcome] : cases) {
        for (const bool posting : {false, true}) {
            // With nothing to repeat, the server sends the given text once and then closes its
            // sending side.
            const EndlessAnswer server(answers, "");
            const HttpOutcome got = posting ? request(server.url(), "events") : request(server.url());
            EXPECT_EQ(got.success, outcome.success) << name << (posting ? " POST" : " GET");
            EXPECT_EQ(got.message, outcome.message) << name << (posting ? " POST" : " GET");
        }
    }
}

// Each start leaves another part without an end: the status line, one header field, the list of
// fields, a body of announced length, and a chunked body whose length is never told.
TEST(HttpClient, ReadsNoMoreOfAnAnswerThanItCouldNeedAndHangsUp) {
    const struct {
        std::string start;
        std::string repeated;
        std::string refusal;
    } cases[] = {
        {"HTTP/1.1 200 ", "x", "The answer's header is too long"},
        {"HTTP/1.1 200 OK\r\nX-Endless: ", "x", "The answer's header is too long"},
        {"HTTP/1.1 200 OK\r\n", "X-Many: x\r\n", "The answer's header is too long"},
        {"HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(EndlessAnswer::announced) + "\r\n\r\n", "x",
         "The answer is too long"},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n", "4000\r\n" + std::string(0x4000, 'x') + "\r\n",
         "The answer is too long"},
    };
    for (const auto& [start, repeated, refusal] : cases) {
        const EndlessAnswer server(start, repeated);
        EXPECT_THAT(request(server.url()), FieldsAre(false, refusal)) << start;
        // The server learns that the client has gone only when a later send fails, which may be
        // after the outcome is known.
        EXPECT_TRUE(waitUntil([&] { return server.hungUp(); })) << start;
        // An eighth is 32 MiB. The bound is wide because the count includes what the socket
        // buffers took and the client never read.
        EXPECT_LT(server.sent(), EndlessAnswer::announced / 8) << start;
    }
}

TEST(HttpClient, GivesUpAnExchangeThatTakesTooLongHoweverSteadilyItGoesOn) {
    // A byte at a time: a limit on how long the client may wait for the next one never comes into play.
    const EndlessAnswer server("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n", "x", 10ms);
    // The 1000 bytes would need at least 10 seconds at one per 10 ms, so the limit of 300 ms
    // strikes in the middle of the body.
    EXPECT_THAT(request(server.url(), {}, 300ms), FieldsAre(false, "The exchange took too long"));
    EXPECT_TRUE(waitUntil([&] { return server.hungUp(); }));
}

TEST(HttpClient, RefusesPlainHttpBeyondThisMachineAtOnce) {
    for (const char* url : {"https://a.example/x", "HTTPS://a.example", "http://localhost:80/", "http://127.8.0.1",
                            "http://[::1]:8080/x"})
        EXPECT_TRUE(isTrustedUrl(url)) << url;

    // Several of these carry a loopback name where it does not decide the host: as the first
    // labels of a longer name, as the user before an @, or in the path.
    for (const char* url : {"", "nothing", "no url", "https:///x", "ftp://127.0.0.1/", "http://a.example/",
                            "http://192.0.2.1/", "http://127.0.0.1.a.example/", "http://127.0.0.1@a.example/",
                            "http://localhost.a.example/", "http://a.example/127.0.0.1"}) {
        // An ASSERT, so that nothing is posted to an address that was wrongly accepted.
        ASSERT_FALSE(isTrustedUrl(url)) << url;
        std::optional<bool> outcome;
        HttpClient().post(url, "identifiers", [&](bool ok, const std::string&) { outcome = ok; });
        // Compared right after post() without waiting: the callback must have run before post()
        // returned, or the optional would still be empty.
        EXPECT_EQ(outcome, false) << url;
    }
}

TEST(HttpClient, VerifiesTheCertificateAndItsNameAndFollowsRedirectionsOnHttpsOnly) {
    const TemporaryFolder folder;
    const std::string certificate = folder / "certificate.pem";
    const std::string key = folder / "key.pem";
    struct Certificate {
        std::string subject = "/CN=localhost";
        std::string alternativeNames = "DNS:localhost";
        bool trusted = true;
        std::string host = "localhost"; ///< The one that is asked for.
    };
    // Makes a new key and a self-signed certificate on each call, starts a server with them and
    // sends it one request. The server lives until the outcome is there.
    const auto outcomeWith = [&](const Certificate& made, const std::string& path = "/",
                                 const std::optional<std::string>& body = {}) {
        std::vector<std::string> command{"openssl", "req",        "-x509", "-newkey",   "ed25519", "-nodes",
                                         "-subj",   made.subject, "-out",  certificate, "-keyout", key};
        if (!made.alternativeNames.empty())
            command.insert(command.end(), {"-addext", "subjectAltName=" + made.alternativeNames});
        ChildProcess openssl(command);
        EXPECT_EQ(openssl.wait(), 0) << openssl.errors();
        // Removed first because copy() throws if its target exists. When the certificate is not to
        // be accepted, the file is simply missing.
        std::filesystem::remove(folder / "trusted.pem");
        if (made.trusted) std::filesystem::copy(certificate, folder / "trusted.pem");

        const ChildProcess server({"python3", VANTREL_TLS_SERVER, certificate, key});
        // The server prints its port. Waiting for the line break makes sure that the number is
        // complete before it is parsed.
        EXPECT_TRUE(waitUntil([&] { return server.output().ends_with('\n'); })) << server.errors();
        return request("https://" + made.host + ":" + std::to_string(std::stoi(server.output())) + path, body);
    };
    // The path stays the same while the file behind it changes with each call, so a request
    // succeeds only if the client has loaded the current one.
    setenv("SSL_CERT_FILE", (folder / "trusted.pem").c_str(), 1);

    EXPECT_THAT(outcomeWith({}), FieldsAre(true, "secure"));
    EXPECT_THAT(outcomeWith({.subject = "/CN=other.example"}), FieldsAre(true, "secure"));
    // None of the three fits: the wildcard needs a label before "localhost", and an IP entry does
    // not count for a host asked for by name, even if it is the address behind it.
    EXPECT_THAT(outcomeWith({.alternativeNames = "DNS:other.example, DNS:*.localhost, IP:127.0.0.1"}),
                FieldsAre(false, HasSubstr("handshake")));
    EXPECT_THAT(outcomeWith({.alternativeNames = ""}), FieldsAre(false, HasSubstr("handshake")))
        << "the subject's common name names no host";
    EXPECT_THAT(outcomeWith({.trusted = false}), FieldsAre(false, HasSubstr("handshake")));
    // A host given as an address needs an IP entry; as the next case shows, the same address as
    // common name is not enough.
    EXPECT_THAT(outcomeWith({.alternativeNames = "IP:127.0.0.1", .host = "127.0.0.1"}), FieldsAre(true, "secure"));
    EXPECT_THAT(outcomeWith({.subject = "/CN=127.0.0.1", .host = "127.0.0.1"}),
                FieldsAre(false, HasSubstr("handshake")));
    EXPECT_THAT(outcomeWith({}, "/moved"), FieldsAre(true, "secure"));
    // The redirection to plain HTTP is not followed, so its own 3xx status becomes the outcome.
    EXPECT_THAT(outcomeWith({}, "/to-plain"), FieldsAre(false, "HTTP status code not in 2xx range"));

    // An upload is delivered where it is accepted, not where a page may be fetched instead.
    for (const char* path : {"/moved", "/moved-for-good", "/kept"})
        EXPECT_THAT(outcomeWith({}, path, "events"), FieldsAre(true, "posted events")) << path;
    // This redirection asks for a GET at the new place, which would drop the body, so it ends as a
    // failure.
    EXPECT_THAT(outcomeWith({}, "/see-other", "events"), FieldsAre(false, "HTTP status code not in 2xx range"));
}

TEST(HttpClient, CancelsEveryRequestWithoutCallingBack) {
    UsageServer server;
    server.answerGetWith(UsageServer::silence);
    // Declared before the client, so that it outlives the client whose callbacks refer to it.
    std::atomic<int> calls = 0;
    HttpClient client;
    for (int i = 0; i < 3; ++i)
        client.get(server.url("/"), [&](bool, const std::string&) { ++calls; });
    ASSERT_TRUE(waitUntil([&] { return server.waitingClients() == 3; }));

    client.cancel();
    // Only when no request is running any more does a count of 0 prove that no callback is still
    // to come.
    HttpClient::waitUntilIdle(defaultPatience);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(waitUntil([&] { return server.waitingClients() == 0; }, 20s));

    // A cancelled client can still be used. Adding `ok` counts the call only if it reports
    // success.
    client.post(server.url("/"), "", [&](bool ok, const std::string&) { calls += ok; });
    EXPECT_TRUE(waitUntil([&] { return calls == 1; }));
}

} // namespace
} // namespace qv::uret
