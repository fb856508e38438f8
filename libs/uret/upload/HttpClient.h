#pragma once

#include "uret/upload/HttpCallback.h"

#include <chrono>
#include <memory>
#include <mutex>

namespace qv::uret {

/// Whether usage data may be exchanged with that address: by HTTPS, or by plain HTTP within this machine.
bool isTrustedUrl(const std::string& url);

/// Makes HTTP requests without waiting for them; any thread. Certificates are verified, and redirections are followed
/// from HTTPS to HTTPS only. An answer is read no further than it may be long, and no exchange lasts longer than the
/// limit given, however steadily the answer trickles in.
///
/// A callback runs once, on a thread of the HTTP library, and must not call the client. Only when a request cannot be
/// made at all, as to an address that is not trusted, does it run at once. Any status but 2xx is a failure.
class HttpClient {
public:
    /// Far longer than any exchange of the reporter takes; it ends one whose server goes on and on.
    static constexpr std::chrono::milliseconds defaultExchangeLimit = std::chrono::seconds(30);

    explicit HttpClient(std::chrono::milliseconds exchangeLimit = defaultExchangeLimit);
    ~HttpClient();

    void get(const std::string& url, HttpCallback callback);
    void post(const std::string& url, std::string body, HttpCallback callback);

    /// Gives up every request under way, without waiting for the network. When this returns, none of their callbacks
    /// is running and none will.
    void cancel();

    /// Starts the HTTP library's threads, as the first request would. They stay until the process exits, and an exit
    /// handler that is registered after this call runs while they are still there.
    static void startLibrary();

    /// Waits until the library has wound up every request of the process, the cancelled ones too.
    static void waitUntilIdle(std::chrono::milliseconds timeout);

private:
    struct Request;
    struct RequestGroup;
    class Exchange;

    void send(const std::string& url, Request request, HttpCallback callback);

    const std::chrono::milliseconds exchangeLimit_;
    std::mutex mutex_;
    std::shared_ptr<RequestGroup> requests_; ///< Those made since the last `cancel`; their completions share it.
};

} // namespace qv::uret
