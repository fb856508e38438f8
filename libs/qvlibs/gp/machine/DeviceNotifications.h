#pragma once

#include "platform/os/DeviceMonitor.h"

namespace QV::GP {

/// Called on the notification thread. A listener may add and remove listeners from within a call.
class DeviceNotificationListener {
public:
    virtual ~DeviceNotificationListener() = default;

    /// Any device but a volume.
    virtual void onDeviceChange(bool /*removed*/) {}
    /// Follows `onDeviceChange` for a device that programs can open.
    virtual void onDeviceInterfaceChange(bool /*removed*/, const std::string& /*deviceFile*/) {}
    virtual void onVolumeChange(bool /*removed*/, const std::string& /*root*/) {}
};

/// Tells listeners of arriving and leaving devices. Starting and stopping belong to the thread that runs the library.
namespace DeviceNotifications {

bool ensureStarted();
bool isStarted();
void stop();

void addListener(DeviceNotificationListener& listener);
/// Once this returns, no other thread is calling the listener.
void removeListener(DeviceNotificationListener& listener);

/// Hands an event to the listeners on the calling thread.
void dispatch(const PLATFORM::DeviceEvent& event);

} // namespace DeviceNotifications
} // namespace QV::GP
