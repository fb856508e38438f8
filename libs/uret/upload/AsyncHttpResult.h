#pragma once

#include "uret/upload/HttpCallback.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

namespace qv::uret {

struct HttpOutcome {
    bool success = false;
    std::string message; ///< The answer's body, or else what went wrong.
};

/// Lets one thread wait for a request that ends on another. The first outcome is the one that counts.
class AsyncHttpResult {
public:
    /// Sets the result for as long as it exists, and does nothing after that.
    static HttpCallback setterFor(std::weak_ptr<AsyncHttpResult> result);

    void set(bool ok, const std::string& text);
    HttpOutcome wait(std::chrono::milliseconds timeout);

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::optional<HttpOutcome> outcome_;
};

} // namespace qv::uret
