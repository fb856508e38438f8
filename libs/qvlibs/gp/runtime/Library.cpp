/*
 * Starts and stops the library's services in a fixed order and remembers whether start-up
 * completed. A failed start goes through the same shut-down as a normal stop, so each stop
 * function called there must accept a service that never started.
 */
#include "gp/runtime/Library.h"

#include "gp/machine/DeviceNotifications.h"
#include "gp/machine/SystemInfo.h"
#include "gp/machine/VolumeInfo.h"
#include "gp/registry/ElevatedRegistryServer.h"
#include "gp/registry/Registry.h"
#include "gp/runtime/Assertion.h"
#include "gp/runtime/Module.h"
#include "gp/system/FileTypes.h"
#include "platform/os/Process.h"
#include "platform/os/Thread.h"

namespace QV::GP {
namespace {

bool initialized = false;

bool startServices() {
    try {
        modulePath(); // Resolved now, before the host can change its working folder.
        SystemInfo::gather();
        FileTypes::registerBuiltins();
        return DeviceNotifications::ensureStarted() && VolumeInfo::startTracking();
    } catch (...) {
        // Thread cancellation can unwind through `catch (...)` and must go on rather than count as
        // a failed start.
        PLATFORM::rethrowIfThreadEnds();
        return false;
    }
}

} // namespace

bool initialize(std::uint32_t moduleCode, std::string_view applicationName) {
    if (initialized) Assertion::fail(__FILE__, __LINE__);
    setShuttingDown(false);
    setModuleCode(moduleCode);
    if (!applicationName.empty()) setApplicationName(applicationName);
    if (!startServices()) {
        terminate();
        return false;
    }
    setProcessElevated(PLATFORM::isProcessElevated());
    beginElevatedServerSharing();
    initialized = true;
    return true;
}

void terminate() {
    // Raised before the services go down, so that code which asks during the shut-down already
    // sees it.
    setShuttingDown(true);
    Registry::shutdown();
    FileTypes::shutdown();
    VolumeInfo::stopTracking();
    DeviceNotifications::stop();
    endElevatedServerSharing();
    initialized = false;
}

} // namespace QV::GP
