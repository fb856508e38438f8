/*
 * Offers reporting as free functions that forward to the one current `Reporter`, which is made on
 * first use and dropped by `shutdown`. Settings made before `init` therefore wait in that
 * instance, and are gone with it after `shutdown`. The session marker lives beside it, from `init`
 * to `shutdown`.
 */
#include "uret/Reporting.h"

#include "uret/Reporter.h"
#include "uret/settings/ReporterSettings.h"
#include "uret/settings/SessionMarker.h"

namespace qv::uret {
namespace {

/// Never destroyed: a process that ends without `shutdown` is to leave its mark behind.
std::optional<SessionMarker>& sessionMarker() {
    static auto* const marker = new std::optional<SessionMarker>;
    return *marker;
}

} // namespace

// Belongs before `init`, which loads the cache.
void setCacheFile(std::filesystem::path path, std::size_t maxEvents) {
    Reporter::instance()->eventQueue().setCacheFile(std::move(path), maxEvents);
}

void setSendApplicationStart(bool send) {
    Reporter::instance()->setSendApplicationStart(send);
}

void setSendApplicationEnd(bool send) {
    Reporter::instance()->setSendApplicationEnd(send);
}

void setTransferSettings(TransferSettings settings) {
    Reporter::instance()->setTransferSettings(std::move(settings));
}

// The key and the marker come before the start, because starting may already queue the start
// event, which asks the marker about the previous session.
void init(const std::string& productKey, const QV::GP::Version& version, Flavour flavour,
          bool collectSystemInformation) {
    ReporterSettings::instance().setConfigurationKey(productKey);
    // An earlier marker goes first, or it would wipe out the new one's mark.
    sessionMarker().emplace(productKey);
    Reporter::instance()->start(version, flavour, collectSystemInformation);
}

// The end event and the last transfer still need the product's key, so the shared one returns
// last. The result does not count the end event.
bool shutdown() {
    const bool hadPending = Reporter::instance()->end();
    Reporter::releaseInstance();
    sessionMarker().reset();
    ReporterSettings::instance().setConfigurationKey(sharedKey);
    return hadPending;
}

// Any answer but an explicit refusal allows the transfer.
bool isTransferAllowed() {
    return ReporterSettings::instance().readConsent() != ReporterSettings::Consent::Refused;
}

void setTransferAllowed(bool allowed) {
    Reporter::instance()->setTransferAllowed(allowed);
}

// Without a marker, as before `init`, the property is 0.
Event applicationStartEvent() {
    Event event("Application start", true);
    const bool abnormal = sessionMarker() && sessionMarker()->previousSessionAbnormal();
    eventProperty(event, "Abnormal termination") = abnormal ? 1 : 0;
    return event;
}

Event applicationEndEvent() {
    return {"Application end", true};
}

void track(Event event, void* context) {
    Reporter::instance()->track(std::move(event), context);
}

bool trackAndWait(Event event, void* context, std::chrono::milliseconds timeout) {
    return Reporter::instance()->trackAndWait(std::move(event), context, timeout);
}

void addSuperProperty(std::string name, PropertyValue value) {
    Reporter::instance()->eventQueue().addSuperProperty(std::move(name), std::move(value));
}

void addDynSuperProperty(std::string name, DynamicPropertyGetter getter) {
    Reporter::instance()->eventQueue().addDynSuperProperty(std::move(name), std::move(getter));
}

} // namespace qv::uret
