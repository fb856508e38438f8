#include "uret/upload/HttpClient.h"

#include "platform/os/Thread.h"
#include "uret/upload/AsyncHttpResult.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/ssl/stream.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>
#include <cpprest/base_uri.h>
#include <netdb.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <cstring>
#include <optional>
#include <utility>

namespace qv::uret {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
using ErrorCode = boost::system::error_code;
namespace PLATFORM = QV::PLATFORM;

namespace {

// Far more than any answer needs: the configuration is two short lines, and an upload is answered with a word. Each
// bound stops the reading once it is passed, so that an endless answer is never held.
constexpr std::size_t maxAnswerSize = 64 * 1024;
/// The status line and the header fields together, and so each of them too.
constexpr std::uint32_t maxHeaderSize = 16 * 1024;
/// What has come in and is not yet parsed: a header, or a piece of the body on its way into the answer.
constexpr std::size_t maxUnparsedSize = maxHeaderSize + maxAnswerSize;

/// As many as browsers follow; from HTTPS to HTTPS only.
constexpr int maxRedirections = 10;

constexpr auto statusFailure = "HTTP status code not in 2xx range";
constexpr auto headerTooLong = "The answer's header is too long";
constexpr auto answerTooLong = "The answer is too long";
constexpr auto exchangeTooLong = "The exchange took too long";
constexpr auto clientStopped = "The transfer was stopped";

/// Counts a request of the process as under way for as long as it lives.
class RequestTicket {
public:
    RequestTicket() { change(+1); }
    ~RequestTicket() { change(-1); }
    RequestTicket(const RequestTicket&) = delete;
    RequestTicket& operator=(const RequestTicket&) = delete;

    static void waitForNone(std::chrono::milliseconds timeout) {
        std::unique_lock lock(tally().mutex);
        tally().changed.wait_for(lock, timeout, [] { return tally().count == 0; });
    }

private:
    struct Tally {
        std::mutex mutex;
        std::condition_variable changed;
        int count = 0;
    };

    /// Never destroyed: a request may end as late as in the static destructors of the process.
    static Tally& tally() {
        static auto* const instance = new Tally;
        return *instance;
    }

    static void change(int difference) {
        const std::scoped_lock lock(tally().mutex);
        tally().count += difference;
        tally().changed.notify_all();
    }
};

std::string withoutBrackets(std::string host) {
    if (host.starts_with('[') && host.ends_with(']')) host = host.substr(1, host.size() - 2);
    return host;
}

std::optional<asio::ip::address> ipAddress(const std::string& host) {
    ErrorCode error;
    const auto address = asio::ip::make_address(host, error);
    return error ? std::nullopt : std::optional(address);
}

bool isLoopback(const std::string& host) {
    if (host == "localhost") return true;
    const auto address = ipAddress(withoutBrackets(host));
    return address && address->is_loopback();
}

/// Where a trusted address leads, as the connection and the request need it.
struct Endpoint {
    explicit Endpoint(const std::string& url) {
        const web::uri parsed(url);
        secure = parsed.scheme() == "https";
        host = withoutBrackets(parsed.host());
        hostField = parsed.host();
        if (parsed.port() > 0) {
            port = std::to_string(parsed.port());
            hostField += ':' + port;
        } else {
            port = secure ? "443" : "80";
        }
        target = parsed.path().empty() ? "/" : parsed.path();
        if (!parsed.query().empty()) target += '?' + parsed.query();
    }

    bool secure = false;
    std::string host; ///< A name, or an address without brackets.
    std::string port;
    std::string hostField;
    std::string target;
};

/// A server may send any number of these before its answer, as 100 Continue or 103 Early Hints. 101 Switching Protocols
/// is an answer of its own, and no success: the connection would not speak HTTP any more.
bool isInterim(unsigned status) {
    return status / 100 == 1 && status != static_cast<unsigned>(http::status::switching_protocols);
}

bool isRedirection(http::status status) {
    using enum http::status;
    return status == moved_permanently || status == found || status == see_other || status == temporary_redirect ||
           status == permanent_redirect;
}

} // namespace

bool isTrustedUrl(const std::string& url) {
    if (!web::uri::validate(url)) return false;
    const web::uri parsed(url);
    return (parsed.scheme() == "https" && !parsed.host().empty()) ||
           (parsed.scheme() == "http" && isLoopback(parsed.host()));
}

struct HttpClient::Request {
    http::verb method;
    std::optional<std::string> body{};
};

/// Names are looked up on threads of their own, which nobody joins: the system's resolver takes as long as it likes,
/// and neither a stop nor the host's exit is to wait for it. A lookup that ends after its client has stopped hands its
/// answer to nobody.
struct HttpClient::Lookups {
    using Found = std::function<void(const std::string& error, std::vector<tcp::endpoint> found)>;

    /// `found` runs on the lookup's thread, and only while the client is running; it must not wait.
    static void start(const std::shared_ptr<Lookups>& lookups, std::string host, std::string port, Found found) {
        std::thread([lookups, host = std::move(host), port = std::move(port), found = std::move(found)] {
            try {
                PLATFORM::setThreadName("URET_Lookup");
                auto [error, endpoints] = lookUp(host, port);
                const std::scoped_lock lock(lookups->mutex);
                if (lookups->running) found(error, std::move(endpoints));
            } catch (...) {
                PLATFORM::rethrowIfThreadEnds();
                // Nobody hears of it; the exchange ends at its limit.
            }
        }).detach();
    }

    static std::pair<std::string, std::vector<tcp::endpoint>> lookUp(const std::string& host, const std::string& port) {
        // Not only the kinds of address that the machine has beyond loopback: a machine without a network still has
        // its own server.
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* list = nullptr;
        if (const int status = getaddrinfo(host.c_str(), port.c_str(), &hints, &list); status != 0)
            return {gai_strerror(status), {}};
        std::vector<tcp::endpoint> endpoints;
        for (const addrinfo* entry = list; entry; entry = entry->ai_next) {
            tcp::endpoint endpoint;
            if ((entry->ai_family != AF_INET && entry->ai_family != AF_INET6) ||
                entry->ai_addrlen > endpoint.capacity())
                continue;
            std::memcpy(endpoint.data(), entry->ai_addr, entry->ai_addrlen);
            endpoint.resize(entry->ai_addrlen);
            endpoints.push_back(endpoint);
        }
        freeaddrinfo(list);
        return {endpoints.empty() ? "no address" : "", std::move(endpoints)};
    }

    std::mutex mutex;
    bool running = true;
};

struct HttpClient::RequestGroup {
    void deliver(const HttpCallback& callback, const HttpOutcome& outcome) {
        try {
            const std::scoped_lock lock(mutex);
            if (!cancelled) callback(outcome.success, outcome.message);
        } catch (...) {
            PLATFORM::rethrowIfThreadEnds();
            // The client's thread would end the process over it.
        }
    }

    void add(const std::shared_ptr<Exchange>& exchange) {
        const std::scoped_lock lock(mutex);
        std::erase_if(exchanges, [](const std::weak_ptr<Exchange>& e) { return e.expired(); });
        exchanges.push_back(exchange);
    }

    void cancel();

    std::mutex mutex; ///< Held while a callback runs.
    bool cancelled = false;
    std::vector<std::weak_ptr<Exchange>> exchanges;
};

/// One request and its answer, with the redirections that lead to it, on one connection after another. Runs on the
/// client's thread, one step at a time.
class HttpClient::Exchange : public std::enable_shared_from_this<Exchange> {
public:
    Exchange(asio::io_context& context, std::shared_ptr<Lookups> lookups, const std::string& url, Request request,
             HttpCallback callback, std::shared_ptr<RequestGroup> group, std::chrono::milliseconds limit)
        : strand_(asio::make_strand(context)), lookups_(std::move(lookups)), url_(url), endpoint_(url),
          request_(std::move(request)), callback_(std::move(callback)), group_(std::move(group)), limit_(limit) {}

    void start() {
        asio::post(strand_, [self = shared_from_this()] {
            self->timer_.expires_after(self->limit_);
            self->timer_.async_wait([self](const ErrorCode& error) {
                if (!error) self->finish(HttpOutcome{false, exchangeTooLong});
            });
            self->connect();
        });
    }

    /// Without calling back, and without waiting for the network.
    void abort() {
        asio::post(strand_, [self = shared_from_this()] { self->finish(std::nullopt); });
    }

private:
    void connect() {
        tls_.reset();
        tcp_.emplace(strand_);
        buffer_.clear();
        interimHeaderBytes_ = 0;
        if (const auto address = ipAddress(endpoint_.host)) {
            const tcp::endpoint target(*address, static_cast<unsigned short>(std::stoi(endpoint_.port)));
            tcp_->async_connect(target,
                                [self = shared_from_this()](const ErrorCode& error) { self->connected(error); });
            return;
        }
        const std::weak_ptr<Exchange> weak = weak_from_this();
        try {
            Lookups::start(lookups_, endpoint_.host, endpoint_.port,
                           [weak](const std::string& error, std::vector<tcp::endpoint> found) {
                               // Only by the exchange: its strand may not outlive the client.
                               const auto self = weak.lock();
                               if (!self) return;
                               asio::post(self->strand_, [self, error, found = std::move(found)] {
                                   if (self->finished_) return;
                                   if (!error.empty()) {
                                       self->finish(HttpOutcome{false, "resolve: " + error});
                                       return;
                                   }
                                   self->tcp_->async_connect(
                                       found, [self](const ErrorCode& e, const tcp::endpoint&) { self->connected(e); });
                               });
                           });
        } catch (const std::system_error& error) {
            finish(HttpOutcome{false, std::string("resolve: ") + error.what()});
        }
    }

    void connected(const ErrorCode& error) {
        if (failed(error, "connect")) return;
        if (!endpoint_.secure) {
            send();
            return;
        }
        if (!tlsContext_) {
            tlsContext_.emplace(ssl::context::tls_client);
            tlsContext_->set_default_verify_paths();
            tlsContext_->set_verify_mode(ssl::verify_peer);
        }
        tls_.emplace(*tcp_, *tlsContext_);
        if (!verifyName(tls_->native_handle())) {
            finish(HttpOutcome{false, "handshake: the name cannot be verified"});
            return;
        }
        tls_->async_handshake(ssl::stream_base::client, [self = shared_from_this()](const ErrorCode& e) {
            if (!self->failed(e, "handshake")) self->send();
        });
    }

    /// The certificate must name the host in its subject's alternative names: the common name of its subject is no
    /// name of a host, and is never taken for one. The system's library checks it during the handshake.
    bool verifyName(SSL* connection) const {
        X509_VERIFY_PARAM* parameters = SSL_get0_param(connection);
        X509_VERIFY_PARAM_set_hostflags(parameters,
                                        X509_CHECK_FLAG_NEVER_CHECK_SUBJECT | X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
        if (ipAddress(endpoint_.host)) return X509_VERIFY_PARAM_set1_ip_asc(parameters, endpoint_.host.c_str()) == 1;
        return X509_VERIFY_PARAM_set1_host(parameters, endpoint_.host.c_str(), endpoint_.host.size()) == 1 &&
               SSL_set_tlsext_host_name(connection, endpoint_.host.c_str()) == 1;
    }

    void send() {
        message_ = {request_.method, endpoint_.target, 11};
        message_.set(http::field::host, endpoint_.hostField);
        message_.keep_alive(false);
        if (request_.body) {
            message_.set(http::field::content_type, "text/plain; charset=utf-8");
            message_.body() = *request_.body;
        }
        message_.prepare_payload();
        onStream([this](auto& stream) {
            http::async_write(stream, message_, [self = shared_from_this()](const ErrorCode& error, std::size_t) {
                if (!self->failed(error, "send")) self->readHeader();
            });
        });
    }

    void readHeader() {
        parser_.emplace();
        // The interim answers are part of the header of the one that they come before.
        parser_->header_limit(static_cast<std::uint32_t>(maxHeaderSize - interimHeaderBytes_));
        parser_->body_limit(maxAnswerSize);
        onStream([this](auto& stream) {
            http::async_read_header(stream, buffer_, *parser_,
                                    [self = shared_from_this()](const ErrorCode& error, std::size_t headerBytes) {
                                        if (self->failed(error, "receive")) return;
                                        if (!isInterim(self->parser_->get().result_int())) {
                                            self->readBody();
                                            return;
                                        }
                                        self->interimHeaderBytes_ += headerBytes;
                                        if (self->interimHeaderBytes_ < maxHeaderSize) {
                                            self->readHeader();
                                        } else {
                                            self->finish(HttpOutcome{false, headerTooLong});
                                        }
                                    });
        });
    }

    void readBody() {
        const http::status status = parser_->get().result();
        if (isRedirection(status) && redirect()) return;
        if (parser_->get().result_int() / 100 != 2) {
            finish(HttpOutcome{false, statusFailure});
            return;
        }
        onStream([this](auto& stream) {
            http::async_read(stream, buffer_, *parser_,
                             [self = shared_from_this()](const ErrorCode& error, std::size_t) {
                                 if (!self->failed(error, "receive"))
                                     self->finish(HttpOutcome{true, std::move(self->parser_->get().body())});
                             });
        });
    }

    /// Whether the answer leads on to another request, which repeats this one: the same method, the same body.
    bool redirect() {
        if (!endpoint_.secure || redirections_ == maxRedirections) return false;
        // It names where the outcome of an upload may be fetched, which is not an acceptance of the upload.
        if (request_.method != http::verb::get && parser_->get().result() == http::status::see_other) return false;
        const auto location = parser_->get().find(http::field::location);
        if (location == parser_->get().end()) return false;
        std::string next;
        try {
            next = web::uri(url_).resolve_uri(std::string(location->value()));
        } catch (const std::exception&) {
            return false;
        }
        if (!web::uri::validate(next) || web::uri(next).scheme() != "https" || !isTrustedUrl(next)) return false;

        ++redirections_;
        url_ = next;
        endpoint_ = Endpoint(next);
        closeConnection();
        connect();
        return true;
    }

    template <class Step>
    void onStream(Step step) {
        if (tls_) {
            step(*tls_);
        } else {
            step(*tcp_);
        }
    }

    /// Whether the error ends the exchange, as it then does.
    bool failed(const ErrorCode& error, const char* step) {
        if (finished_) return true;
        if (!error) return false;
        if (error == http::error::header_limit || (error == http::error::buffer_overflow && !parser_->is_header_done()))
            finish(HttpOutcome{false, headerTooLong});
        else if (error == http::error::body_limit || error == http::error::buffer_overflow)
            finish(HttpOutcome{false, answerTooLong});
        else
            finish(HttpOutcome{false, std::string(step) + ": " + error.message()});
        return true;
    }

    /// Once, with the outcome to hand on or none.
    void finish(const std::optional<HttpOutcome>& outcome) {
        if (std::exchange(finished_, true)) return;
        timer_.cancel();
        closeConnection();
        if (outcome) group_->deliver(callback_, *outcome);
    }

    void closeConnection() {
        if (!tcp_) return;
        // Not closed by the TLS layer, which would wait for the server: nothing more is sent or read.
        ErrorCode ignored;
        tcp_->socket().shutdown(tcp::socket::shutdown_both, ignored);
        tcp_->close();
    }

    asio::strand<asio::io_context::executor_type> strand_;
    const std::shared_ptr<Lookups> lookups_;
    asio::steady_timer timer_{strand_};
    std::optional<beast::tcp_stream> tcp_;
    std::optional<ssl::context> tlsContext_;
    std::optional<ssl::stream<beast::tcp_stream&>> tls_;
    beast::flat_buffer buffer_{maxUnparsedSize};
    http::request<http::string_body> message_;
    std::optional<http::response_parser<http::string_body>> parser_;

    std::string url_;
    Endpoint endpoint_;
    Request request_;
    const HttpCallback callback_;
    const std::shared_ptr<RequestGroup> group_;
    const std::chrono::milliseconds limit_;
    int redirections_ = 0;
    std::size_t interimHeaderBytes_ = 0;
    bool finished_ = false;
    const RequestTicket ticket_;
};

void HttpClient::RequestGroup::cancel() {
    std::vector<std::weak_ptr<Exchange>> underWay;
    {
        const std::scoped_lock lock(mutex);
        cancelled = true;
        underWay = std::move(exchanges);
    }
    for (const auto& exchange : underWay)
        if (const auto alive = exchange.lock()) alive->abort();
}

HttpClient::HttpClient() = default;

HttpClient::~HttpClient() {
    stop();
}

void HttpClient::get(const std::string& url, HttpCallback callback, std::chrono::milliseconds limit) {
    send(url, {http::verb::get}, std::move(callback), limit);
}

void HttpClient::post(const std::string& url, std::string body, HttpCallback callback,
                      std::chrono::milliseconds limit) {
    send(url, {http::verb::post, std::move(body)}, std::move(callback), limit);
}

void HttpClient::send(const std::string& url, Request request, HttpCallback callback, std::chrono::milliseconds limit) {
    try {
        if (!isTrustedUrl(url)) throw std::invalid_argument("Not an HTTPS address: " + url);
        startLibrary();
        const std::scoped_lock lock(mutex_);
        if (stopped_) throw std::runtime_error(clientStopped);
        if (!context_) {
            context_ = std::make_unique<asio::io_context>(1);
            lookups_ = std::make_shared<Lookups>();
            thread_ = std::thread([context = context_.get()] {
                PLATFORM::setThreadName("URET_Http");
                const auto work = asio::make_work_guard(*context);
                for (;;) {
                    try {
                        context->run();
                        return;
                    } catch (...) {
                        PLATFORM::rethrowIfThreadEnds();
                        // One exchange is lost, and ends at its limit; the others go on.
                    }
                }
            });
        }
        if (!requests_) requests_ = std::make_shared<RequestGroup>();
        const auto exchange =
            std::make_shared<Exchange>(*context_, lookups_, url, std::move(request), callback, requests_, limit);
        requests_->add(exchange);
        exchange->start();
    } catch (const std::exception& error) {
        callback(false, error.what());
    }
}

void HttpClient::cancel() {
    std::shared_ptr<RequestGroup> requests;
    {
        const std::scoped_lock lock(mutex_);
        requests = std::exchange(requests_, nullptr);
    }
    if (requests) requests->cancel();
}

void HttpClient::stop() {
    cancel();
    std::unique_lock lock(mutex_);
    stopped_ = true;
    if (!context_) return;
    {
        const std::scoped_lock lookupLock(lookups_->mutex);
        lookups_->running = false;
    }
    // What is still queued is dropped with the context; a callback that runs now is the last.
    context_->stop();
    std::thread thread = std::move(thread_);
    lock.unlock();
    if (thread.get_id() == std::this_thread::get_id()) {
        // From a callback: the context is still running below it, and is left to the thread as it ends.
        thread.detach();
        [[maybe_unused]] const auto* const left = context_.release();
        return;
    }
    if (thread.joinable()) thread.join();
    lock.lock();
    context_.reset();
}

void HttpClient::startLibrary() {
    static std::once_flag started;
    // First, so that at exit OpenSSL is taken down after the handlers that stop its users.
    std::call_once(started, [] { OPENSSL_init_ssl(0, nullptr); });
}

void HttpClient::waitUntilIdle(std::chrono::milliseconds timeout) {
    RequestTicket::waitForNone(timeout);
}

} // namespace qv::uret
