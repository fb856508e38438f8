#pragma once

#include "uret/upload/HttpCallback.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <thread>

namespace boost::asio {
class io_context;
}

namespace qv::uret {

/// Whether usage data may be exchanged with that address: by HTTPS, or by plain HTTP within this machine.
bool isTrustedUrl(const std::string& url);

/// Makes HTTP requests without waiting for them; any thread. Certificates are verified, and redirections are followed
/// from HTTPS to HTTPS only, with the method and the body of the request: an upload is delivered only where it is
/// accepted. An answer is read no further than it may be long, and no exchange lasts longer than its limit, however
/// steadily the answer trickles in.
///
/// The exchanges run on a thread of the client's own, started with the first request, and their callbacks run there
/// too; a callback must not call the client. Only when a request cannot be made at all, as to an address that is not
/// trusted, does the callback run at once. Any status but 2xx is a failure.
class HttpClient {
public:
    /// Far longer than any exchange of the reporter takes; it ends one whose server goes on and on.
    static constexpr std::chrono::milliseconds defaultExchangeLimit = std::chrono::seconds(30);

    HttpClient();
    /// Gives up every request and joins the thread; it never waits for a name to be looked up.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// The callback is called once, within the limit.
    void get(const std::string& url, HttpCallback callback, std::chrono::milliseconds limit = defaultExchangeLimit);
    void post(const std::string& url, std::string body, HttpCallback callback,
              std::chrono::milliseconds limit = defaultExchangeLimit);

    /// Gives up every request under way, without waiting for the network. When this returns, none of their callbacks
    /// is running and none will.
    void cancel();
    /// As the destructor does. Later requests fail at once.
    void stop();

    /// Readies what a request needs of the process, as the first request would. An exit handler that is registered
    /// after this call runs while the TLS library is still there.
    static void startLibrary();

    /// Waits until every request of the process has been wound up, the cancelled ones too.
    static void waitUntilIdle(std::chrono::milliseconds timeout);

private:
    struct Request;
    struct RequestGroup;
    struct Lookups;
    class Exchange;

    void send(const std::string& url, Request request, HttpCallback callback, std::chrono::milliseconds limit);

    std::mutex mutex_;                       ///< For all below.
    std::shared_ptr<RequestGroup> requests_; ///< Those made since the last `cancel`; their completions share it.
    std::unique_ptr<boost::asio::io_context> context_;
    std::thread thread_;
    std::shared_ptr<Lookups> lookups_;
    bool stopped_ = false;
};

} // namespace qv::uret
