#include "uret/Reporter.h"

#include "platform/os/Process.h"
#include "uret/Reporting.h"
#include "uret/identity/SystemInformation.h"
#include "uret/settings/Configuration.h"
#include "uret/settings/ReporterSettings.h"
#include "uret/upload/Requests.h"

#include <utility>

namespace qv::uret {
namespace {

using Clock = Worker::Clock;

/// A cancelled request ends at once.
constexpr std::chrono::milliseconds exitPatience{500};

struct Holder {
    std::mutex mutex;
    std::shared_ptr<Reporter> reporter;
    std::atomic<bool> processIsExiting = false;
};

/// Never destroyed: the UI thread may still be reporting while the host exits.
Holder& holder() {
    static auto* const instance = new Holder;
    return *instance;
}

} // namespace

std::shared_ptr<Reporter> Reporter::instance() {
    const std::scoped_lock lock(holder().mutex);
    if (!holder().reporter) holder().reporter = std::make_shared<Reporter>();
    return holder().reporter;
}

void Reporter::releaseInstance() {
    const std::scoped_lock lock(holder().mutex);
    holder().reporter.reset();
}

void Reporter::setTransferSettings(TransferSettings settings) {
    const std::scoped_lock lock(transferMutex_);
    settings_ = std::move(settings);
}

void Reporter::start(const QV::GP::Version& version, Flavour flavour, bool collectSystemInformation) {
    // So that a shutdown which a host's exit handler makes later writes nothing, since the libraries may be gone.
    [[maybe_unused]] static const bool registered = (QV::PLATFORM::callAtExit(stopAtExit), true);
    const auto appStart = Clock::now();
    eventQueue_.loadCache();
    if (collectSystemInformation) {
        addSystemInformation(eventQueue_, version, flavour);
        eventQueue_.addDynSuperProperty("Time since app start (seconds)", [appStart](void*) {
            return std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - appStart).count();
        });
    }
    if (sendStartOnInit_) track(applicationStartEvent());
    if (flavour == Flavour::Beta || flavour == Flavour::Test) setToken(std::string(build::testToken));
    if (isTransferAllowed()) startTransfer();
}

bool Reporter::end() {
    const bool hadPending = !eventQueue_.empty();
    if (sendEndOnShutdown_) track(applicationEndEvent());
    stopTransfer();
    eventQueue_.saveCache();
    return hadPending;
}

bool Reporter::track(Event event, void* context, HttpCallback callback) {
    if (!isTransferAllowed()) return false;
    eventQueue_.push(std::move(event), context, std::move(callback));
    worker_.notify();
    return true;
}

bool Reporter::trackAndWait(Event event, void* context, std::chrono::milliseconds timeout) {
    const auto result = std::make_shared<AsyncHttpResult>();
    return track(std::move(event), context, AsyncHttpResult::setterFor(result)) && transferring_ &&
           result->wait(timeout).success;
}

void Reporter::setTransferAllowed(bool allowed) {
    const bool wasAllowed = isTransferAllowed();
    if (wasAllowed && !allowed) {
        track(Event("Opt out", true));
        stopTransfer(LastRequest::Await);
    }
    ReporterSettings::instance().writeConsent(allowed);
    if (allowed && !wasAllowed) startTransfer();
}

void Reporter::startTransfer() {
    const std::scoped_lock lock(transferMutex_);
    if (transferring_ || settings_.configurationUrl.empty() || holder().processIsExiting) return;

    // Once more, and only now: exit handlers run in reverse, and this one must come before the TLS library's own.
    HttpClient::startLibrary();
    [[maybe_unused]] static const bool registered = (QV::PLATFORM::callAtExit(stopAtExit), true);

    transferring_ = true;
    fetchRemoteConfiguration(client_, settings_.configurationUrl, settings_.configurationTimeout,
                             [this, settings = settings_](bool, const std::string&) { worker_.start(settings); });
}

void Reporter::stopTransfer(LastRequest lastRequest) {
    const std::scoped_lock lock(transferMutex_);
    if (!transferring_.exchange(false)) return;
    settle(lastRequest);
    worker_.stop();
}

void Reporter::settle(LastRequest lastRequest) {
    const auto deadline = Clock::now() + settings_.stopGrace;
    worker_.requestStop(deadline);
    worker_.waitUntilDrained(lastRequest == LastRequest::Await ? deadline + settings_.optOutPatience : deadline);
    // While the stop is still requested: the end of the first request must not start the worker after all.
    client_.cancel();
}

void Reporter::stopAtExit() {
    holder().processIsExiting = true;
    const auto reporter = instance();
    // What was queued is there already.
    reporter->eventQueue_.leaveCacheAlone();
    reporter->stopTransfer();
    // Its thread goes before the TLS library; a lookup that is still under way is left to the system.
    reporter->client_.stop();
    HttpClient::waitUntilIdle(exitPatience);
}

} // namespace qv::uret
