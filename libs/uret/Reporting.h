#pragma once

#include "gp/values/Version.h"
#include "uret/Flavour.h"
#include "uret/TransferSettings.h"
#include "uret/events/Event.h"

#include <filesystem>

/// Usage-data reporting. Events wait in a queue, from which a thread uploads them while the user allows it; those that
/// are left at the end wait in a file for the next session.
///
/// `init`, `shutdown`, `setTransferAllowed` and `applicationStartEvent` belong to one thread. The rest is for any
/// thread that may take a lock.
namespace qv::uret {

// Settings for the next `init`, which `shutdown` forgets. Both events are sent unless they are switched off.
void setCacheFile(std::filesystem::path path, std::size_t maxEvents);
void setSendApplicationStart(bool send);
void setSendApplicationEnd(bool send);
void setTransferSettings(TransferSettings settings);

/// Starts a session without waiting for the network. `productKey` is the product's key below the company's.
void init(const std::string& productKey, const QV::GP::Version& version, Flavour flavour,
          bool collectSystemInformation);

/// Ends the session after a short grace for the worker. True when events were still queued at the call.
bool shutdown();

/// A user who has never chosen counts as allowing it.
bool isTransferAllowed();

/// The user's switch, which is stored. Switching off makes a last attempt to send what is queued, with "Opt out".
void setTransferAllowed(bool allowed);

Event applicationStartEvent();
Event applicationEndEvent();

/// Drops the event while the transfer is not allowed. `context` goes to the dynamic super properties.
void track(Event event, void* context = nullptr);

/// True when the event was uploaded in time. The wait ends early when a request fails or none can be made.
bool trackAndWait(Event event, void* context, std::chrono::milliseconds timeout);

// Super properties go with every event that is queued later. Each call replaces one of either kind with that name.
void addSuperProperty(std::string name, PropertyValue value);
void addDynSuperProperty(std::string name, DynamicPropertyGetter getter);

/// For a getter that needs no context.
template <std::invocable Getter>
void addDynSuperProperty(std::string name, Getter getter) {
    addDynSuperProperty(std::move(name), [getter = std::move(getter)](void*) { return PropertyValue(getter()); });
}

} // namespace qv::uret
