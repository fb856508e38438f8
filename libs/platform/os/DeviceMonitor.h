#pragma once

#include "platform/os/Descriptor.h"

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>

namespace QV::PLATFORM {

struct DeviceEvent {
    enum class Kind { Volume, Interface, Other };

    Kind kind = Kind::Other;
    bool removed = false;
    std::string name; ///< A volume's mount point, an interface's device file, or the kernel's path of anything else.

    bool operator==(const DeviceEvent&) const = default;
};

/// Reads one of the kernel's device announcements; nothing unless a device arrived or left.
std::optional<DeviceEvent> parseDeviceAnnouncement(std::string_view message);

/// Reports arriving and leaving devices and volumes from a thread of its own, which sleeps in between.
/// A source that the system withholds, as sandboxes do, just stays silent.
class DeviceMonitor {
public:
    using Handler = std::function<void(const DeviceEvent&)>;

    /// Throws `std::system_error` when the thread cannot be started. The name has at most 15 bytes.
    DeviceMonitor(const std::string& threadName, Handler handler);
    /// Waits for a call of the handler that is under way.
    ~DeviceMonitor();

private:
    void run();
    void receiveAnnouncement();
    void compareVolumes();

    Handler handler_;
    Descriptor stopSignal_;
    Descriptor announcements_;
    Descriptor mountTable_;
    std::set<std::string> volumeRoots_;
    std::thread thread_;
};

} // namespace QV::PLATFORM
