#include "uret/upload/Worker.h"

#include "platform/os/Process.h"
#include "platform/os/Thread.h"
#include "uret/settings/Configuration.h"
#include "uret/upload/HttpClient.h"
#include "uret/upload/Requests.h"

namespace qv::uret {

namespace PLATFORM = QV::PLATFORM;

namespace {

constexpr std::size_t batchSize = 50;
constexpr auto stoppedMessage = "The transfer was stopped";
/// The client ends each exchange at its limit and calls back then; this is only for a client that has been stopped.
constexpr std::chrono::seconds beyondTheLimit{1};

void setUpThread() {
    PLATFORM::setThreadName("URET_Worker");
    if (const std::error_code error = PLATFORM::lowerThreadPriority())
        PLATFORM::writeDebugOutput("Could not set thread priority! error: " + std::to_string(error.value()) + '\n');
}

} // namespace

void Worker::start(const TransferSettings& settings) {
    const std::scoped_lock lock(mutex_);
    if (stopDeadline_ || thread_.joinable()) return;
    thread_ = std::thread(&Worker::workerMain, this, settings);
    running_ = true;
}

void Worker::notify() {
    const std::scoped_lock lock(mutex_);
    notified_ = true;
    changed_.notify_all();
}

void Worker::requestStop(Clock::time_point deadline) {
    const std::scoped_lock lock(mutex_);
    stopDeadline_ = deadline;
    notified_ = true;
    changed_.notify_all();
}

void Worker::waitUntilDrained(Clock::time_point limit) {
    std::unique_lock lock(mutex_);
    changed_.wait_until(lock, limit, [this] { return !running_; });
}

void Worker::stop() {
    requestStop(Clock::now());

    std::unique_lock lock(mutex_);
    abandoned_ = true;
    if (const auto result = awaited_.lock()) result->set(false, stoppedMessage);
    std::thread thread = std::move(thread_);
    lock.unlock();
    if (thread.joinable()) thread.join();

    lock.lock();
    abandoned_ = false;
    stopDeadline_.reset();
}

void Worker::workerMain(const TransferSettings& settings) {
    try {
        setUpThread();
        while (waitForWork()) {
            const HttpOutcome outcome = configurationFetched_ ? sendBatch(settings) : fetchConfiguration(settings);
            if (!outcome.success && !backOff(outcome.message, settings.retryDelay)) break;
        }
    } catch (...) {
        PLATFORM::rethrowIfThreadEnds();
        // Usage data is not worth the host's process. What is still queued goes to the cache.
    }
    const std::scoped_lock lock(mutex_);
    running_ = false;
    changed_.notify_all();
}

bool Worker::waitForWork() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return stopDeadline_ || !queue_.empty(); });
    notified_ = false;
    return !stopDeadline_ || (!queue_.empty() && Clock::now() < *stopDeadline_);
}

bool Worker::backOff(const std::string& error, std::chrono::milliseconds delay) {
    // Whoever waits for an event further back in the queue would otherwise sit out the pause.
    for (const HttpCallback& callback : queue_.takeCallbacks())
        callback(false, error);

    std::unique_lock lock(mutex_);
    if (stopDeadline_ && !notified_) return false;
    changed_.wait_for(lock, delay, [this] { return notified_; });
    return true;
}

HttpOutcome Worker::fetchConfiguration(const TransferSettings& settings) {
    const HttpOutcome outcome = sendRequest(
        [&](HttpCallback done) {
            fetchRemoteConfiguration(client_, settings.configurationUrl, settings.configurationTimeout,
                                     std::move(done));
        },
        settings.configurationTimeout);
    configurationFetched_ = outcome.success;
    return outcome;
}

HttpOutcome Worker::sendBatch(const TransferSettings& settings) {
    const Configuration configuration = currentConfiguration();
    std::vector<QueuedEvent> batch = queue_.takeBatch(batchSize, settings.uploadTimeout + beyondTheLimit);
    // What was left is being sent by another program.
    if (batch.empty()) return {true, {}};
    const HttpOutcome outcome = sendRequest(
        [&](HttpCallback done) {
            client_.post(configuration.serviceUrl, buildRequestBody(batch, configuration.token), std::move(done),
                         settings.uploadTimeout);
        },
        settings.uploadTimeout);

    std::vector<HttpCallback> callbacks;
    for (QueuedEvent& entry : batch)
        if (entry.callback) callbacks.push_back(std::exchange(entry.callback, nullptr));
    if (outcome.success) {
        queue_.forgetUploaded(batch);
    } else {
        std::erase_if(batch, [](const QueuedEvent& entry) { return !entry.persistent; });
        queue_.putBack(std::move(batch));
    }
    for (const HttpCallback& callback : callbacks)
        callback(outcome.success, outcome.message);
    return outcome;
}

HttpOutcome Worker::sendRequest(const std::function<void(HttpCallback)>& request, std::chrono::milliseconds limit) {
    const auto result = std::make_shared<AsyncHttpResult>();
    {
        const std::scoped_lock lock(mutex_);
        if (abandoned_) return {false, stoppedMessage};
        awaited_ = result;
    }
    request(AsyncHttpResult::setterFor(result));
    // As long as the exchange may last, and no less: a batch is never sent again while it may still be accepted.
    const HttpOutcome outcome = result->wait(limit + beyondTheLimit);
    // A request that was given up must not go on beside the next one.
    if (!outcome.success) client_.cancel();
    return outcome;
}

} // namespace qv::uret
