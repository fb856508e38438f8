#pragma once

#include "uret/TransferSettings.h"
#include "uret/upload/AsyncHttpResult.h"

#include <thread>

namespace qv::uret {

class EventQueue;
class HttpClient;

/// The thread that uploads the queue: one request at a time, the configuration first, and a long pause after a failure.
/// It holds no lock while it waits for the network, so no call is held up by a request.
///
/// Stopping takes three calls of one thread: `requestStop`, `waitUntilDrained` and `stop`. The others are for any
/// thread.
class Worker {
public:
    using Clock = std::chrono::steady_clock;

    Worker(EventQueue& queue, HttpClient& client) : queue_(queue), client_(client) {}
    ~Worker() { stop(); }

    /// Does nothing while the thread runs or a stop is requested.
    void start(const TransferSettings& settings);

    /// Says that an event has been queued, which also ends a pause.
    void notify();

    /// Lets the thread end as soon as the queue is empty, a request has failed or the deadline has passed.
    void requestStop(Clock::time_point deadline);
    /// Waits for that, but no longer than until `limit`.
    void waitUntilDrained(Clock::time_point limit);
    /// Gives up the request under way and joins the thread, which may be started again afterwards.
    void stop();

private:
    void workerMain(const TransferSettings& settings);

    // Both answer false when the thread is to end.
    bool waitForWork();
    bool backOff(const std::string& error, std::chrono::milliseconds delay);

    HttpOutcome fetchConfiguration(const TransferSettings& settings);
    HttpOutcome sendBatch(const TransferSettings& settings);
    /// Makes a request with the callback that it is given and the limit, and waits for its outcome.
    HttpOutcome sendRequest(const std::function<void(HttpCallback)>& request, std::chrono::milliseconds limit);

    EventQueue& queue_;
    HttpClient& client_;
    bool configurationFetched_ = false; ///< The thread's own; it lasts from one start to the next.

    std::mutex mutex_; ///< For all below. Taken before the queue's, never after.
    std::condition_variable changed_;
    std::thread thread_;
    bool running_ = false;
    bool notified_ = false; ///< Since the latest attempt began.
    bool abandoned_ = false;
    std::optional<Clock::time_point> stopDeadline_;
    std::weak_ptr<AsyncHttpResult> awaited_;
};

} // namespace qv::uret
