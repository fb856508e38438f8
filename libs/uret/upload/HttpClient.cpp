#include "uret/upload/HttpClient.h"

#include "platform/os/Thread.h"
#include "uret/upload/AsyncHttpResult.h"

#include <boost/asio/ip/address.hpp>
#include <cpprest/containerstream.h>
#include <cpprest/http_client.h>
#include <openssl/ssl.h>
#include <pplx/threadpool.h>

#include <utility>

namespace qv::uret {

namespace http = web::http;

namespace {

/// In place of the library's forty, whose stacks a host that locks its memory would pay for in full.
constexpr std::size_t libraryThreads = 4;

/// Far more than any answer needs: the configuration is two short lines, and an upload is answered with a word.
constexpr std::size_t maxAnswerSize = 64 * 1024;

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

    /// Never destroyed: the library lets go of a request as late as in its own static destructors.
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

bool isLoopback(std::string host) {
    if (host == "localhost") return true;
    if (host.starts_with('[') && host.ends_with(']')) host = host.substr(1, host.size() - 2);
    boost::system::error_code error;
    const auto address = boost::asio::ip::make_address(host, error);
    return !error && address.is_loopback();
}

http::client::http_client clientFor(const web::uri& url) {
    http::client::http_client_config config;
    config.set_validate_certificates(true);
    // No redirection may lead to plain HTTP on another machine.
    config.set_https_to_http_redirects(false);
    if (url.scheme() != "https") config.set_max_redirects(0);
    return {url, config};
}

void setTextBody(http::http_request& message, const std::string& text) {
    // As bytes: the library reads a string through a stream buffer of another type, which is undefined behaviour.
    message.set_body(std::vector<unsigned char>(text.begin(), text.end()));
    message.headers().set_content_type("text/plain; charset=utf-8");
}

/// Appends what comes until the end, or until the text is longer than the most that an answer may be.
pplx::task<void> readAtMost(concurrency::streams::istream body, std::shared_ptr<std::string> text) {
    // Of bytes, like the body: a buffer of another character type would be read through the wrong class.
    auto chunk = std::make_shared<concurrency::streams::container_buffer<std::vector<std::uint8_t>>>();
    return body.read(*chunk, maxAnswerSize + 1 - text->size()).then([body, text, chunk](std::size_t count) {
        // The buffer may be longer than what was read into it.
        const std::vector<std::uint8_t>& bytes = chunk->collection();
        text->append(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(count));
        // No count comes back empty before the end: a read waits for at least one byte.
        return count == 0 || text->size() > maxAnswerSize ? pplx::task_from_result() : readAtMost(body, text);
    });
}

pplx::task<HttpOutcome> readOutcome(http::http_response response) {
    concurrency::streams::istream body = response.body();
    if (response.status_code() / 100 != 2) {
        body.close();
        return pplx::task_from_result(HttpOutcome{false, "HTTP status code not in 2xx range"});
    }
    const auto text = std::make_shared<std::string>();
    return readAtMost(body, text).then([body, text](const pplx::task<void>& read) mutable {
        // Closing tells the library to stop receiving, which a long answer would otherwise go on with.
        body.close();
        read.get();
        if (text->size() > maxAnswerSize) return HttpOutcome{false, "The answer is too long"};
        return HttpOutcome{true, std::move(*text)};
    });
}

HttpOutcome outcomeOf(const pplx::task<HttpOutcome>& finished) {
    try {
        return finished.get();
    } catch (const std::exception& error) {
        return {false, error.what()};
    }
}

} // namespace

bool isTrustedUrl(const std::string& url) {
    if (!web::uri::validate(url)) return false;
    const web::uri parsed(url);
    return (parsed.scheme() == "https" && !parsed.host().empty()) ||
           (parsed.scheme() == "http" && isLoopback(parsed.host()));
}

struct HttpClient::Request {
    http::method method;
    std::optional<std::string> body{};
};

struct HttpClient::RequestGroup {
    void deliver(const HttpCallback& callback, const HttpOutcome& outcome) {
        try {
            const std::scoped_lock lock(mutex);
            if (!cancelled) callback(outcome.success, outcome.message);
        } catch (...) {
            QV::PLATFORM::rethrowIfThreadEnds();
            // The library would end the process over an exception that nobody collects from a task.
        }
    }

    void cancel() {
        {
            const std::scoped_lock lock(mutex);
            cancelled = true;
        }
        cancellation.cancel();
    }

    std::mutex mutex; ///< Held while a callback runs.
    bool cancelled = false;
    pplx::cancellation_token_source cancellation;
};

HttpClient::HttpClient() = default;

HttpClient::~HttpClient() {
    cancel();
}

void HttpClient::get(const std::string& url, HttpCallback callback) {
    send(url, {http::methods::GET}, std::move(callback));
}

void HttpClient::post(const std::string& url, std::string body, HttpCallback callback) {
    send(url, {http::methods::POST, std::move(body)}, std::move(callback));
}

void HttpClient::send(const std::string& url, const Request& request, HttpCallback callback) {
    try {
        if (!isTrustedUrl(url)) throw std::invalid_argument("Not an HTTPS address: " + url);
        startLibrary();
        http::http_request message(request.method);
        if (request.body) setTextBody(message, *request.body);

        const std::scoped_lock lock(mutex_);
        if (!requests_) requests_ = std::make_shared<RequestGroup>();
        clientFor(url)
            .request(message, requests_->cancellation.get_token())
            .then(readOutcome, pplx::cancellation_token::none())
            .then([group = requests_, callback, ticket = std::make_shared<RequestTicket>()](
                      const pplx::task<HttpOutcome>& finished) { group->deliver(callback, outcomeOf(finished)); });
    } catch (const std::exception& error) {
        callback(false, error.what());
    }
}

void HttpClient::cancel() {
    const std::scoped_lock lock(mutex_);
    if (const auto requests = std::exchange(requests_, nullptr)) requests->cancel();
}

void HttpClient::startLibrary() {
    static std::once_flag started;
    std::call_once(started, [] {
        // First, so that at exit OpenSSL is taken down after the threads that use it.
        OPENSSL_init_ssl(0, nullptr);
        try {
            crossplat::threadpool::initialize_with_threads(libraryThreads);
        } catch (const std::runtime_error&) {
            // The host or another plug-in uses the library too, and was there first.
        }
    });
}

void HttpClient::waitUntilIdle(std::chrono::milliseconds timeout) {
    RequestTicket::waitForNone(timeout);
}

} // namespace qv::uret
