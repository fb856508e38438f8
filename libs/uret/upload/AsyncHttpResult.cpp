#include "uret/upload/AsyncHttpResult.h"

namespace qv::uret {

HttpCallback AsyncHttpResult::setterFor(std::weak_ptr<AsyncHttpResult> result) {
    return [result = std::move(result)](bool ok, const std::string& text) {
        if (const auto living = result.lock()) living->set(ok, text);
    };
}

void AsyncHttpResult::set(bool ok, const std::string& text) {
    const std::scoped_lock lock(mutex_);
    if (!outcome_) outcome_ = {ok, text};
    arrived_.notify_all();
}

HttpOutcome AsyncHttpResult::wait(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    if (timeout.count() <= 0 || !arrived_.wait_for(lock, timeout, [this] { return outcome_.has_value(); }))
        outcome_ = {false, "Timeout expired"};
    return *outcome_;
}

} // namespace qv::uret
