#pragma once

#include "gp/values/Version.h"
#include "uret/Flavour.h"
#include "uret/events/EventQueue.h"
#include "uret/upload/HttpClient.h"
#include "uret/upload/Worker.h"

#include <atomic>

namespace qv::uret {

/// One session of reporting: its queue and the transfer that empties it. Programs use it through "Reporting.h".
class Reporter {
public:
    /// Makes a fresh one, not yet started, when there is none.
    static std::shared_ptr<Reporter> instance();
    static void releaseInstance();

    ~Reporter() { stopTransfer(); }

    EventQueue& eventQueue() { return eventQueue_; }

    void setTransferSettings(TransferSettings settings);
    void setSendApplicationStart(bool send) { sendStartOnInit_ = send; }
    void setSendApplicationEnd(bool send) { sendEndOnShutdown_ = send; }

    void start(const QV::GP::Version& version, Flavour flavour, bool collectSystemInformation);
    /// True when events were still queued at the call.
    bool end();

    /// False when the user does not allow the transfer: the event is dropped and the callback never called.
    bool track(Event event, void* context = nullptr, HttpCallback callback = {});
    bool trackAndWait(Event event, void* context, std::chrono::milliseconds timeout);

    void setTransferAllowed(bool allowed);

private:
    /// What becomes of a request that is still under way when the worker's grace is over.
    enum class LastRequest { Cancel, Await };

    void startTransfer();
    void stopTransfer(LastRequest lastRequest = LastRequest::Cancel);
    void settle(LastRequest lastRequest);

    /// For a host that exits without closing its plug-ins: nothing may use the TLS library once it is taken down.
    static void stopAtExit();

    EventQueue eventQueue_;
    HttpClient client_;
    Worker worker_{eventQueue_, client_};
    std::atomic<bool> sendStartOnInit_ = true;
    std::atomic<bool> sendEndOnShutdown_ = true;

    std::mutex transferMutex_; ///< Held while the transfer starts or stops.
    TransferSettings settings_;
    std::atomic<bool> transferring_ = false;
};

} // namespace qv::uret
